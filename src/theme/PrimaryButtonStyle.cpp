/*
 * Measures and paints a filled button, with the compact flag choosing the same font, label size
 * and insets for both steps.
 */
#include "theme/PrimaryButtonStyle.h"

#include "theme/Fonts.h"
#include "theme/Shapes.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont labelFont(bool compact)
{
    return Fonts::text(compact ? 12 : 13, QFont::DemiBold);
}

QSizeF inset(bool compact)
{
    return compact ? QSizeF(10, 6) : QSizeF(14, 9);
}

} // namespace

QSize PrimaryButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    return paddedLabelSize(text, icon, labelFont(compact), compact ? 12 : 13, inset(compact));
}

void PrimaryButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                               const QString& icon) const
{
    QColor background = tint.color();
    // Pressed is tested first, so it wins over hover. It fades the fill to 75 % of its alpha,
    // while hover only lightens it.
    if (state.pressed)
        background = Palette::withOpacity(background, 0.75);
    else if (state.hovered)
        background = background.lighter(108);
    Shapes::fillAndStroke(painter, rect, kRadius, background, Palette::strokeHi());
    if (state.focused)
        Shapes::fillAndStroke(painter, rect.adjusted(-1, -1, 1, 1), kRadius + 1, QColor(), tint.color(0.5));
    const QSizeF pad = inset(compact);
    // Only the sides are inset here; the vertical inset matters to sizeHint() alone.
    paintLabel(painter, rect.adjusted(pad.width(), 0, -pad.width(), 0), text, icon, labelFont(compact),
               compact ? 12 : 13, Qt::white);
}
