/*
 * Strokes two nested outlines just inside a rounded shape; for a text field, the fill and border
 * go down first so that the ring lies on top.
 */
#include "theme/FocusRing.h"

#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

#include <algorithm>

namespace FocusRing {

void paint(QPainter& painter, const QRectF& shape, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path moves in by half the width: at width 2 it runs 1
    // inside the edge and the stroke covers 0 to 2.
    const qreal half = kWidth / 2.0;
    painter.setPen(QPen(Palette::text(), kWidth));
    painter.drawPath(Shapes::roundedRect(shape.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
    // This 1-wide line is centred 2.5 in and covers 2 to 3, touching the outer one.
    const qreal inner = kWidth + 0.5;
    painter.setPen(QPen(Palette::bg(), 1.0));
    painter.drawPath(
        Shapes::roundedRect(shape.adjusted(inner, inner, -inner, -inner), std::max<qreal>(0, radius - inner)));
    painter.restore();
}

void paintWell(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline,
               bool focused)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillAndStroke(painter, rect, radius, fill, outline);
    painter.restore();
    if (focused)
        paint(painter, rect, radius);
}

}  // namespace FocusRing
