/*
 * Paints a filled button by laying a rounded background under a white label, with the background
 * adjusted to the button's state. Measuring and painting build the label from the same helper, so
 * the hint fits what is drawn.
 */
#include "theme/PrimaryButtonStyle.h"

#include "theme/ButtonLabel.h"
#include "theme/Shapes.h"

namespace {

ButtonLabel label(bool compact)
{
    return compact ? ButtonLabel{12, QFont::DemiBold, QSizeF(10, 6)} : ButtonLabel{13, QFont::DemiBold, QSizeF(14, 9)};
}

}  // namespace

QSize PrimaryButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    return label(compact).sizeHint(text, icon);
}

ButtonStyle::Outline PrimaryButtonStyle::focusOutline(const QRectF& rect) const
{
    return {rect, kRadius};
}

void PrimaryButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                               const QString& icon) const
{
    QColor background = tint.color();
    // Pressed is tested first, so a button that is both pressed and hovered fades to 75 % opacity
    // and is not lightened.
    if (state.pressed)
        background = Palette::withOpacity(background, 0.75);
    else if (state.hovered)
        background = background.lighter(108);
    Shapes::fillAndStroke(painter, rect, kRadius, background, Palette::strokeHi());
    label(compact).paint(painter, rect, text, icon, Qt::white);
}
