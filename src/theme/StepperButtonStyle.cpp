/*
 * Draws a fixed 18-point square centred in whatever rect the button has, ignoring the text; paint
 * and focusOutline compute the same square, so the focus ring follows the drawn shape.
 */
#include "theme/StepperButtonStyle.h"

#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

QSize StepperButtonStyle::sizeHint(const QString&, const QString&) const
{
    return QSize(int(kSide), int(kSide));
}

ButtonStyle::Outline StepperButtonStyle::focusOutline(const QRectF& rect) const
{
    // In a 30 × 24 rect the centre is (15, 12), so the square starts at (6, 3).
    return {QRectF(rect.center().x() - kSide / 2, rect.center().y() - kSide / 2, kSide, kSide), kRadius};
}

void StepperButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString&,
                            const QString& icon) const
{
    const QRectF square(rect.center().x() - kSide / 2, rect.center().y() - kSide / 2, kSide, kSide);
    // The invalid stroke colour leaves the outline out.
    Shapes::fillAndStroke(painter, square, kRadius, state.pressed ? Palette::strokeHi() : Palette::fill(), QColor());
    // The icon font has no bold cut; a slightly larger glyph stands in for the bold weight.
    Icons::paint(painter, square, icon, Palette::textSecondary(), kSymbolSize + 2);
}
