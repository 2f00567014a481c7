/*
 * Paints a fixed square with one symbol in the middle of whatever rectangle the button has,
 * ignoring the text.
 */
#include "theme/IconButtonStyle.h"

#include "theme/Icons.h"
#include "theme/Shapes.h"

#include <QPainter>

QSize IconButtonStyle::sizeHint(const QString&, const QString&) const
{
    return QSize(int(kSide), int(kSide));
}

ButtonStyle::Outline IconButtonStyle::focusOutline(const QRectF& rect) const
{
    // Must match the square in paint(), or the ring would leave the background: in a 40 by 34
    // rectangle both start at (5, 2).
    return {QRectF(rect.center().x() - kSide / 2.0, rect.center().y() - kSide / 2.0, kSide, kSide), kRadius};
}

void IconButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString&,
                            const QString& icon) const
{
    const QRectF square(rect.center().x() - kSide / 2.0, rect.center().y() - kSide / 2.0, kSide, kSide);
    // Stays an invalid colour when the button is neither active, pressed nor hovered.
    QColor background;
    if (active || state.pressed)
        background = Palette::fillStrong();
    else if (state.hovered)
        background = Palette::fill();
    Shapes::fillAndStroke(painter, square, kRadius, background, QColor());
    Icons::paint(painter, square, icon, active ? Palette::text() : tint.color(), kSymbolSize);
}
