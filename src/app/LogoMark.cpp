/*
 * Paints a rounded accent tile in a fixed order, each layer over the last: soft shadow, opaque
 * base, accent gradient, border, icon. The colours are read from the palette at every paint, so a
 * palette change needs nothing but a repaint.
 */
#include "app/LogoMark.h"

#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QLinearGradient>
#include <QPainter>

LogoMark::LogoMark(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logoMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QSize LogoMark::sizeHint() const
{
    // The shadow needs its room on both sides of the tile: 38 + 2 × 11 gives a 60-pixel square.
    // With less room the shadow would be cut off at the widget's edge, as tileRect() starts the
    // tile at 11.
    const int side = int(kSide + 2 * kShadowRoom);
    return QSize(side, side);
}

QRectF LogoMark::tileRect() const
{
    return QRectF(kShadowRoom, kShadowRoom, kSide, kSide);
}

void LogoMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Palette::accountAccent();
    const QRectF tile = tileRect();
    const QPainterPath shape = Shapes::roundedRect(tile, kRadius);

    Shapes::paintSoftShadow(painter, shape, Palette::withOpacity(accent, 0.35), 6.0, QPointF(0, 2));
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0.0, accent);
    gradient.setColorAt(1.0, Palette::withOpacity(accent, 0.55));
    // The translucent end of the gradient would let the shadow through: lay it on the window colour.
    painter.fillPath(shape, Palette::bgSoft());
    painter.fillPath(shape, gradient);
    Shapes::fillAndStroke(painter, tile, kRadius, QColor(), Palette::strokeHi());
    Icons::paintRotated(painter, tile, u"paperplane.fill", Qt::white, 17.0, -8.0);
}
