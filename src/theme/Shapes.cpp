#include "theme/Shapes.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace Shapes {

namespace {

// The corner starts this many radii from the corner point (a circular corner starts at 1.0).
constexpr qreal kCornerReach = 1.28;
// Control-point distance, in radii, from the corner point; chosen so that the curve's middle lies
// where a circular corner's would, which keeps the visual radius the one asked for.
constexpr qreal kCornerControl = 0.373;

} // namespace

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const qreal r = std::min(rect.width(), rect.height()) / 2.0;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    const qreal half = std::min(rect.width(), rect.height()) / 2.0;
    if (radius <= 0.0) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    }
    if (radius >= half)
        return capsule(rect);
    // A corner that cannot reach its full length on a small shape is flattened to a circular one.
    if (radius * kCornerReach > half) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }

    const qreal a = radius * kCornerReach;
    const qreal c = radius * kCornerControl;
    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal r = rect.right();
    const qreal b = rect.bottom();

    QPainterPath path;
    path.moveTo(l + a, t);
    path.lineTo(r - a, t);
    path.cubicTo(r - c, t, r, t + c, r, t + a);
    path.lineTo(r, b - a);
    path.cubicTo(r, b - c, r - c, b, r - a, b);
    path.lineTo(l + a, b);
    path.cubicTo(l + c, b, l, b - c, l, b - a);
    path.lineTo(l, t + a);
    path.cubicTo(l, t + c, l + c, t, l + a, t);
    path.closeSubpath();
    return path;
}

void fillAndStroke(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.isValid() && fill.alpha() > 0)
        painter.fillPath(roundedRect(rect, radius), fill);
    if (stroke.isValid() && stroke.alpha() > 0) {
        // A 1-point line centred half a point inside the edge lies wholly within the shape.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(stroke, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedRect(inner, std::max<qreal>(0.0, radius - 0.5)));
    }
    painter.restore();
}

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal blur, QPointF offset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int steps = std::max(1, int(blur));
    QColor layer = color;
    layer.setAlphaF(float(color.alphaF() / steps));
    for (int i = steps; i >= 1; --i) {
        const qreal grow = blur * i / steps;
        const QRectF box = shape.boundingRect();
        const qreal sx = (box.width() + 2 * grow) / std::max<qreal>(box.width(), 1.0);
        const qreal sy = (box.height() + 2 * grow) / std::max<qreal>(box.height(), 1.0);
        QTransform t;
        t.translate(box.center().x() + offset.x(), box.center().y() + offset.y());
        t.scale(sx, sy);
        t.translate(-box.center().x(), -box.center().y());
        painter.fillPath(t.map(shape), layer);
    }
    painter.restore();
}

} // namespace Shapes
