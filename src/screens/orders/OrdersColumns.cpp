#include "screens/orders/OrdersColumns.h"

#include "theme/TableColumns.h"

OrdersColumns OrdersColumns::in(const QRectF& content)
{
    TableColumns table(content, kSpacing);
    OrdersColumns columns;
    columns.status = table.takeRight(kStatusWidth);
    columns.date = table.takeRight(kDateWidth);
    columns.fee = table.takeRight(kFeeWidth);
    columns.price = table.takeRight(kPriceWidth);
    columns.buyer = table.takeRight(kBuyerWidth);
    columns.order = table.takeLeft(kOrderWidth);
    columns.lot = table.rest();
    return columns;
}
