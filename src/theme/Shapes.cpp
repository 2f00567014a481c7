#include "theme/Shapes.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Shapes {

namespace {

// The corner starts this many radii from the corner point (a circular corner starts at 1.0).
constexpr qreal kCornerReach = 1.28;
// Control-point distance, in radii, from the corner point; chosen so that the curve's middle lies
// where a circular corner's would, which keeps the visual radius the one asked for.
constexpr qreal kCornerControl = 0.373;

}  // namespace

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

namespace {

// One pass of a box blur over the alpha of `image` (premultiplied ARGB), along rows or columns.
void boxBlurPass(QImage& image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<int> source(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            source[std::size_t(i)] = qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
        }
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? source[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(0, 0, 0, sum / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            sum -= (out >= 0) ? source[std::size_t(out)] : 0;
            sum += (in < length) ? source[std::size_t(in)] : 0;
        }
    }
}

}  // namespace

namespace {

// Blurred, tinted silhouettes by shape, blur, colour and pixel ratio. A toast, a sheet or a knob
// repaints its shadow on every animation frame; blurring it afresh each time is the waste.
QCache<QByteArray, QImage>& shadowCache()
{
    // About 16 MB: every shadow the program shows at once, many times over.
    static QCache<QByteArray, QImage> cache(16 * 1024 * 1024);
    return cache;
}

// The shape relative to its own box (its place on screen does not change the picture), with the
// other inputs; coordinates are taken to 1/64 point, well below what the blur can show.
QByteArray shadowKey(const QPainterPath& shape, const QPointF& origin, const QColor& color, qreal blur, qreal ratio)
{
    QByteArray key;
    key.reserve(32 + shape.elementCount() * 12);
    const auto add = [&key](qint32 value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(qint32(std::lround(blur * 64)));
    add(qint32(std::lround(ratio * 64)));
    add(qint32(color.rgb()));
    add(qint32(shape.fillRule()));
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        add(qint32(e.type));
        add(qint32(std::lround((e.x - origin.x()) * 64)));
        add(qint32(std::lround((e.y - origin.y()) * 64)));
    }
    return key;
}

QImage blurredSilhouette(const QPainterPath& shape, const QRectF& box, const QColor& color, int radius, int margin,
                         qreal ratio)
{
    // Drawn and blurred in device pixels, so a high-density screen gets a sharp, equally soft shadow.
    const int deviceRadius = std::max(1, int(std::round(radius * ratio)));
    const QSize size(int(std::ceil((box.width() + 2 * margin) * ratio)),
                     int(std::ceil((box.height() + 2 * margin) * ratio)));
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.translate(margin - box.left(), margin - box.top());
        p.fillPath(shape, Qt::black);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(mask, deviceRadius, true);
        boxBlurPass(mask, deviceRadius, false);
    }
    {
        QPainter p(&mask);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(mask.rect(), QColor(color.red(), color.green(), color.blue()));
    }
    mask.setDevicePixelRatio(ratio);
    return mask;
}

}  // namespace

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal blur, QPointF offset)
{
    // The shape's silhouette, blurred three times with a box (close to a Gaussian of `blur`
    // points), then tinted and laid under the shape.
    const int radius = std::max(1, int(std::round(blur / 2.0)));
    const int margin = 3 * radius + 2;
    const QRectF box = shape.boundingRect();
    if (box.width() + 2 * margin > 4096 || box.height() + 2 * margin > 4096)
        return;
    const qreal ratio = painter.device() ? std::max<qreal>(1.0, painter.device()->devicePixelRatioF()) : 1.0;
    const QByteArray key = shadowKey(shape, box.topLeft(), color, blur, ratio);
    QImage fresh;
    const QImage* picture = shadowCache().object(key);
    if (!picture) {
        fresh = blurredSilhouette(shape, box, color, radius, margin, ratio);
        // A shadow larger than the whole cache is simply not kept.
        if (fresh.sizeInBytes() <= shadowCache().maxCost())
            shadowCache().insert(key, new QImage(fresh), fresh.sizeInBytes());
        picture = &fresh;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawImage(QPointF(box.left() - margin + offset.x(), box.top() - margin + offset.y()), *picture);
    painter.restore();
}

}  // namespace Shapes
