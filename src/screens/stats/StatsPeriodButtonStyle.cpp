/*
 * Draws a period button by lending GhostButtonStyle's compact label, radius and background, and
 * adding the look of the chosen state on top. The size ignores that state, so choosing a period
 * does not shift the row.
 */
#include "screens/stats/StatsPeriodButtonStyle.h"

#include "theme/GhostButtonStyle.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

QSize StatsPeriodButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    return GhostButtonStyle::label(true).sizeHint(text, icon);
}

void StatsPeriodButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                                   const QString& icon) const
{
    // Stays an invalid colour, meaning no outline, unless the button is on.
    QColor outline;
    if (state.on)
        outline = Palette::withOpacity(Palette::accountAccent(), 0.5);
    Shapes::fillAndStroke(painter, rect, GhostButtonStyle::kRadius, GhostButtonStyle::background(state), outline);
    GhostButtonStyle::label(true).paint(painter, rect, text, icon, state.on ? Palette::text() : Palette::textMuted());
}
