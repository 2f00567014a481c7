#include "widgets/SegmentStyle.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

namespace {

QFont segmentFont()
{
    return Fonts::text(11, QFont::Medium);
}

}  // namespace

QSize SegmentStyle::sizeHint(const QString& text, const QString& icon) const
{
    return paddedLabelSize(text, icon, segmentFont(), 11, QSizeF(10, 4));
}

void SegmentStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                         const QString& icon) const
{
    if (state.on)
        Shapes::fillAndStroke(painter, rect.adjusted(1, 1, -1, -1), kRadius, Palette::panelHi(), Palette::strokeHi());
    else if (state.hovered || state.pressed)
        Shapes::fillAndStroke(painter, rect.adjusted(1, 1, -1, -1), kRadius, Palette::fill(), QColor());
    if (state.focused)
        Shapes::fillAndStroke(painter, rect.adjusted(1, 1, -1, -1), kRadius, QColor(), Palette::blue());
    paintLabel(painter, rect, text, icon, segmentFont(), 11, state.on ? Palette::text() : Palette::textSecondary());
}
