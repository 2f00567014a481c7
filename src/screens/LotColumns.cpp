/*
 * Splits a row's content rectangle into cells, so that code calling it with the same rectangle
 * gets the same columns.
 */
#include "screens/LotColumns.h"

#include <algorithm>

LotColumns LotColumns::in(const QRectF& content)
{
    LotColumns columns;
    const qreal top = content.top();
    const qreal height = content.height();
    qreal right = content.right();
    // Cuts a cell off the right end and moves the edge past the gap. With the edge at 600, a width
    // of 30 and a gap of 10, the cell spans 570 to 600 and the next one ends at 560.
    const auto takeFromRight = [&](qreal width) {
        const QRectF cell(right - width, top, width, height);
        right -= width + kSpacing;
        return cell;
    };
    columns.menu = takeFromRight(kMenuWidth);
    columns.raised = takeFromRight(kRaisedWidth);
    columns.views = takeFromRight(kViewsWidth);
    columns.amount = takeFromRight(kAmountWidth);
    columns.price = takeFromRight(kPriceWidth);
    columns.toggle = QRectF(content.left(), top, kToggleWidth, height);
    const qreal lotLeft = columns.toggle.right() + kSpacing;
    // A very narrow window squeezes the lot column to nothing rather than overlapping the cells.
    columns.lot = QRectF(lotLeft, top, std::max<qreal>(0, right - lotLeft), height);
    return columns;
}
