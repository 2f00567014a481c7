/*
 * Cuts a row's content into cells: the order cell is fixed at one end, five cells totalling 432
 * are fixed at the other, and the lot cell gets what remains.
 */
#include "screens/orders/OrdersColumns.h"

#include "theme/TableColumns.h"

OrdersColumns OrdersColumns::in(const QRectF& content)
{
    return TableColumns::cut<OrdersColumns>(content, {{&OrdersColumns::order, kOrderWidth}}, &OrdersColumns::lot,
                                            {{&OrdersColumns::buyer, kBuyerWidth},
                                             {&OrdersColumns::price, kPriceWidth},
                                             {&OrdersColumns::fee, kFeeWidth},
                                             {&OrdersColumns::date, kDateWidth},
                                             {&OrdersColumns::status, kStatusWidth}});
}
