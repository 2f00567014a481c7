#include "widgets/SegmentStyle.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

QSize SegmentStyle::sizeHint(const QString& text, const QString& icon) const
{
    return paddedLabelSize(text, icon, Fonts::text(options.fontSize, options.chosenWeight), options.fontSize,
                           options.padding);
}

ButtonStyle::Outline SegmentStyle::focusOutline(const QRectF& rect) const
{
    return {rect.adjusted(options.inset, options.inset, -options.inset, -options.inset), kRadius};
}

void SegmentStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                         const QString& icon) const
{
    const QRectF segment = rect.adjusted(options.inset, options.inset, -options.inset, -options.inset);
    if (state.on) {
        if (options.lifted)
            Shapes::paintSoftShadow(painter, Shapes::roundedRect(segment, kRadius), QColor(0, 0, 0, 30), 2,
                                    QPointF(0, 1));
        const QColor face = options.lifted && !Palette::isDark() ? Palette::panel() : Palette::panelHi();
        Shapes::fillAndStroke(painter, segment, kRadius, face, Palette::strokeHi());
    } else if (state.hovered || state.pressed) {
        Shapes::fillAndStroke(painter, segment, kRadius, Palette::fill(), QColor());
    }
    paintLabel(painter, segment, text, icon,
               Fonts::text(options.fontSize, state.on ? options.chosenWeight : QFont::Medium), options.fontSize,
               state.on ? Palette::text() : Palette::textSecondary());
}
