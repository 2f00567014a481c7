/*
 * Turns one list item's rectangle into its piece of a larger card. sliceRect() stretches the item
 * past its edges where the card continues, and paint() and innerShape() cut the result back to the
 * item, which drops the unwanted corners.
 */
#include "theme/CardSlice.h"

#include "theme/Card.h"
#include "theme/Shapes.h"

#include <QPainter>

#include <algorithm>

QRectF CardSlice::column(const QRectF& itemRect)
{
    return QRectF(itemRect.left() + kScreenMargin, itemRect.top(),
                  std::max<qreal>(0, itemRect.width() - 2 * kScreenMargin), itemRect.height());
}

// A middle item from 100 to 150 becomes 36 to 214, so its corners fall outside the item; this
// needs a radius no larger than kOverhang.
QRectF CardSlice::sliceRect(const QRectF& itemRect, bool first, bool last) const
{
    const QRectF band = column(itemRect);
    const qreal above = first ? 0 : kOverhang;
    const qreal below = last ? 0 : kOverhang;
    return QRectF(band.left(), itemRect.top() - above, band.width(), itemRect.height() + above + below);
}

void CardSlice::paint(QPainter& painter, const QRectF& itemRect, bool first, bool last) const
{
    painter.save();
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(itemRect, Qt::IntersectClip);
    Card::paint(painter, sliceRect(itemRect, first, last), m_radius, false);
    painter.restore();
}

QPainterPath CardSlice::innerShape(const QRectF& itemRect, bool first, bool last) const
{
    if (!first && !last) {
        // A middle slice has no corners: a plain band is the same shape and far cheaper.
        QPainterPath band;
        band.addRect(column(itemRect).adjusted(1, 0, -1, 0));
        return band;
    }
    // With the edge one pixel further in, the radius shrinks by one too, so the curve stays
    // concentric with the card's own.
    QPainterPath shape = Shapes::roundedRect(sliceRect(itemRect, first, last).adjusted(1, 1, -1, -1), m_radius - 1);
    QPainterPath clip;
    clip.addRect(itemRect);
    return shape.intersected(clip);
}
