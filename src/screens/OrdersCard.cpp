/*
 * Paints one rounded card in pieces, one per list item. A piece is a rounded rectangle that runs
 * past the item on the sides where the card goes on, and clipping to the item cuts off the surplus
 * with its corners.
 */
#include "screens/OrdersCard.h"

#include "theme/Card.h"
#include "theme/Shapes.h"

#include <QPainter>

#include <algorithm>

namespace {

// kOverhang must be at least kRadius, or part of a rounded corner would show inside the item. With
// first and last both true nothing is added and all four corners stay.
QRectF sliceRect(const QRectF& itemRect, bool first, bool last)
{
    const QRectF column = OrdersCard::column(itemRect);
    const qreal above = first ? 0 : OrdersCard::kOverhang;
    const qreal below = last ? 0 : OrdersCard::kOverhang;
    return QRectF(column.left(), itemRect.top() - above, column.width(), itemRect.height() + above + below);
}

}  // namespace

QRectF OrdersCard::column(const QRectF& itemRect)
{
    return QRectF(itemRect.left() + kScreenMargin, itemRect.top(),
                  std::max<qreal>(0, itemRect.width() - 2 * kScreenMargin), itemRect.height());
}

void OrdersCard::paintSlice(QPainter& painter, const QRectF& itemRect, bool first, bool last)
{
    painter.save();
    painter.setClipRect(itemRect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    Card::paint(painter, sliceRect(itemRect, first, last), kRadius, false);
    painter.restore();
}

QPainterPath OrdersCard::innerShape(const QRectF& itemRect, bool first, bool last)
{
    if (!first && !last) {
        // A middle slice has no corners: a plain band is the same shape and far cheaper.
        QPainterPath band;
        band.addRect(column(itemRect).adjusted(1, 0, -1, 0));
        return band;
    }
    // The radius shrinks by the same pixel as the sides, so the curve stays parallel to the card's
    // edge.
    QPainterPath shape = Shapes::roundedRect(sliceRect(itemRect, first, last).adjusted(1, 1, -1, -1), kRadius - 1);
    QPainterPath clip;
    clip.addRect(itemRect);
    return shape.intersected(clip);
}
