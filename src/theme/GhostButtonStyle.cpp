/*
 * Measures and paints through the same label, picked by `compact`, so changing that flag on a
 * style changes the size it asks for as well as its text.
 */
#include "theme/GhostButtonStyle.h"

#include "theme/Shapes.h"

ButtonLabel GhostButtonStyle::label(bool compact)
{
    return compact ? ButtonLabel{12, QFont::Medium, QSizeF(9, 5)} : ButtonLabel{13, QFont::Medium, QSizeF(12, 7)};
}

QColor GhostButtonStyle::background(const ButtonState& state)
{
    // Pressed is tested before hovered, since a button held down under the pointer is normally
    // both and should show the stronger fill.
    if (state.pressed)
        return Palette::fillStrong();
    if (state.hovered)
        return Palette::withOpacity(Palette::fillStrong(), 0.8);
    return Palette::fill();
}

QSize GhostButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    return label(compact).sizeHint(text, icon);
}

void GhostButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                             const QString& icon) const
{
    Shapes::fillAndStroke(painter, rect, kRadius, background(state), Palette::stroke());
    label(compact).paint(painter, rect, text, icon, tint.color());
}
