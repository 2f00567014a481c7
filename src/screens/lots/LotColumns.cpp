#include "screens/lots/LotColumns.h"

#include "theme/TableColumns.h"

LotColumns LotColumns::in(const QRectF& content)
{
    TableColumns table(content, kSpacing);
    LotColumns columns;
    columns.menu = table.takeRight(kMenuWidth);
    columns.raised = table.takeRight(kRaisedWidth);
    columns.views = table.takeRight(kViewsWidth);
    columns.amount = table.takeRight(kAmountWidth);
    columns.price = table.takeRight(kPriceWidth);
    columns.toggle = table.takeLeft(kToggleWidth);
    columns.lot = table.rest();
    return columns;
}
