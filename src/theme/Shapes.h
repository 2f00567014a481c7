#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;
class QColor;

// Shape helpers shared by every component, so corners and outlines look the same everywhere.
namespace Shapes {

// A rounded rectangle with continuous corners: each corner eases out of the straight edge instead
// of meeting a circular arc abruptly, as in the platform designs. A radius of half the short side
// or more gives a capsule.
QPainterPath roundedRect(const QRectF& rect, qreal radius);
QPainterPath capsule(const QRectF& rect);

// Fills `rect` with the rounded shape and draws a 1-point outline on its edge (inside the rect, so
// the outline is never clipped by the widget). An invalid colour skips that part.
void fillAndStroke(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& stroke);

// A soft shadow of `shape`: its silhouette blurred by about `blur` points, in `color` (whose alpha
// is the shadow's strength), moved by `offset`. Reaches about 1.5 × blur beyond the shape.
void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal blur,
                     QPointF offset);

} // namespace Shapes
