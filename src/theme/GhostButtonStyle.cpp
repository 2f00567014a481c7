/*
 * Measures and paints a tinted label on a faint rounded background. sizeHint() and paint() take
 * font, symbol size and inset from the same compact flag, and these must stay equal in both or the
 * label will not fit the size asked for.
 */
#include "theme/GhostButtonStyle.h"

#include "theme/Fonts.h"
#include "theme/Shapes.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont labelFont(bool compact)
{
    return Fonts::text(compact ? 12 : 13, QFont::Medium);
}

QSizeF inset(bool compact)
{
    return compact ? QSizeF(9, 5) : QSizeF(12, 7);
}

} // namespace

QSize GhostButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    return paddedLabelSize(text, icon, labelFont(compact), compact ? 12 : 13, inset(compact));
}

void GhostButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                             const QString& icon) const
{
    QColor background = Palette::fill();
    // Pressed is tested first because a button under the pointer is usually hovered as well.
    if (state.pressed)
        background = Palette::fillStrong();
    else if (state.hovered)
        background = Palette::withOpacity(Palette::fillStrong(), 0.8);
    Shapes::fillAndStroke(painter, rect, kRadius, background, state.focused ? tint.color(0.5) : Palette::stroke());
    const QSizeF pad = inset(compact);
    // Just the sides are inset, since paintLabel() centres the label vertically anyway.
    paintLabel(painter, rect.adjusted(pad.width(), 0, -pad.width(), 0), text, icon, labelFont(compact),
               compact ? 12 : 13, tint.color());
}
