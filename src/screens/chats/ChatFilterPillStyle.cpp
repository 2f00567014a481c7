/*
 * Measures and draws a text-only pill: sizeHint and paint share pillFont(), so the measured width
 * suits the drawn label, and both ignore the icon argument.
 */
#include "screens/chats/ChatFilterPillStyle.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont pillFont()
{
    return Fonts::text(10.5, QFont::DemiBold);
}

} // namespace

QSize ChatFilterPillStyle::sizeHint(const QString& text, const QString&) const
{
    const QFontMetricsF metrics(pillFont());
    // Rounded up so that a fractional width does not cut the label: an advance of 40.3 gives 40.3
    // + 20 = 60.3, hence 61.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text) + 2 * kPadX)),
                 int(std::ceil(metrics.height() + 2 * kPadY)));
}

ButtonStyle::Outline ChatFilterPillStyle::focusOutline(const QRectF& rect) const
{
    // A radius of half the height gives the outline fully round ends.
    return {rect, rect.height() / 2.0};
}

void ChatFilterPillStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                                const QString&) const
{
    if (selected)
        painter.fillPath(Shapes::capsule(rect), Palette::fillStrong());
    else if (state.hovered || state.pressed)
        painter.fillPath(Shapes::capsule(rect), Palette::fill());
    painter.setFont(pillFont());
    painter.setPen(selected ? Palette::text() : Palette::textMuted());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}
