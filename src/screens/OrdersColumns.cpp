/*
 * Divides a row's content rectangle into cells, with fixed widths at both ends and the lot column
 * taking what is left between them.
 */
#include "screens/OrdersColumns.h"

#include <algorithm>

OrdersColumns OrdersColumns::in(const QRectF& content)
{
    OrdersColumns columns;
    const qreal top = content.top();
    const qreal height = content.height();
    qreal right = content.right();
    // Cuts a cell off the right end and moves `right` past the spacing as well. After the buyer
    // cell it therefore already marks where the lot column must end.
    const auto takeFromRight = [&](qreal width) {
        const QRectF cell(right - width, top, width, height);
        right -= width + kSpacing;
        return cell;
    };
    columns.status = takeFromRight(kStatusWidth);
    columns.date = takeFromRight(kDateWidth);
    columns.fee = takeFromRight(kFeeWidth);
    columns.price = takeFromRight(kPriceWidth);
    columns.buyer = takeFromRight(kBuyerWidth);
    columns.order = QRectF(content.left(), top, kOrderWidth, height);
    const qreal lotLeft = columns.order.right() + kSpacing;
    // A very narrow window squeezes the lot column to nothing rather than overlapping the cells.
    columns.lot = QRectF(lotLeft, top, std::max<qreal>(0, right - lotLeft), height);
    return columns;
}
