/*
 * Cuts a row into a toggle cell, a flexible lot cell and five fixed cells; the fixed widths add up
 * to 364, which the lot column has to do without.
 */
#include "screens/lots/LotColumns.h"

#include "theme/TableColumns.h"

LotColumns LotColumns::in(const QRectF& content)
{
    return TableColumns::cut<LotColumns>(content, {{&LotColumns::toggle, kToggleWidth}}, &LotColumns::lot,
                                         {{&LotColumns::price, kPriceWidth},
                                          {&LotColumns::amount, kAmountWidth},
                                          {&LotColumns::views, kViewsWidth},
                                          {&LotColumns::raised, kRaisedWidth},
                                          {&LotColumns::menu, kMenuWidth}});
}
