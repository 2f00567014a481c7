/*
 * Measures and paints one segment of a picker, with the chosen state deciding its background, font
 * weight and text colour. Size and painting share labelFont(), so the measured text and the drawn
 * text agree.
 */
#include "screens/settings/SettingsSegmentStyle.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

namespace {

QFont labelFont(bool on)
{
    return Fonts::text(11.5, on ? QFont::DemiBold : QFont::Medium);
}

}  // namespace

QSize SettingsSegmentStyle::sizeHint(const QString& text, const QString& icon) const
{
    // Measured in the heavier font even for a segment not chosen, so the size stays the same when
    // the choice moves.
    return paddedLabelSize(text, icon, labelFont(true), 11.5, QSizeF(8, 4));
}

void SettingsSegmentStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                                 const QString& icon) const
{
    // The two-pixel inset leaves the track visible around the segment. Its radius of 6 follows the
    // track's corner of 8, less those 2 pixels.
    const QRectF segment = rect.adjusted(2, 2, -2, -2);
    if (state.on) {
        Shapes::paintSoftShadow(painter, Shapes::roundedRect(segment, 6), QColor(0, 0, 0, 30), 2, QPointF(0, 1));
        Shapes::fillAndStroke(painter, segment, 6, Palette::isDark() ? Palette::panelHi() : Palette::panel(),
                              Palette::strokeHi());
    } else if (state.hovered || state.pressed) {
        Shapes::fillAndStroke(painter, segment, 6, Palette::fill(), QColor());
    }
    // Painted after the background, so the focus outline lies over the chosen segment's own edge.
    if (state.focused)
        Shapes::fillAndStroke(painter, segment, 6, QColor(), Palette::accountAccent());
    paintLabel(painter, segment, text, icon, labelFont(state.on), 11.5,
               state.on ? Palette::text() : Palette::textSecondary());
}
