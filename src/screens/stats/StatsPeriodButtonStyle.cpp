#include "screens/stats/StatsPeriodButtonStyle.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

namespace {

QFont labelFont()
{
    return Fonts::text(12, QFont::Medium);
}

const QSizeF kInset(9, 5);

}  // namespace

QSize StatsPeriodButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    return paddedLabelSize(text, icon, labelFont(), 12, kInset);
}

void StatsPeriodButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                                   const QString& icon) const
{
    QColor background = Palette::fill();
    if (state.pressed)
        background = Palette::fillStrong();
    else if (state.hovered)
        background = Palette::withOpacity(Palette::fillStrong(), 0.8);
    QColor outline;
    if (state.on)
        outline = Palette::withOpacity(Palette::accountAccent(), 0.5);
    if (state.focused)
        outline = Palette::accountAccent();
    Shapes::fillAndStroke(painter, rect, kRadius, background, outline);
    paintLabel(painter, rect.adjusted(kInset.width(), 0, -kInset.width(), 0), text, icon, labelFont(), 12,
               state.on ? Palette::text() : Palette::textMuted());
}
