/*
 * Draws a round icon button of one fixed size, centred in whatever rectangle it is given. The
 * focus outline and the painted circle derive from the same centre and diameter, so the two must
 * change together.
 */
#include "screens/chats/TemplateAddButtonStyle.h"

#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QPainter>

QSize TemplateAddButtonStyle::sizeHint(const QString&, const QString&) const
{
    return QSize(int(kDiameter), int(kDiameter));
}

ButtonStyle::Outline TemplateAddButtonStyle::focusOutline(const QRectF& rect) const
{
    return {QRectF(rect.center().x() - kDiameter / 2.0, rect.center().y() - kDiameter / 2.0, kDiameter, kDiameter),
            kDiameter / 2.0};
}

void TemplateAddButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString&,
                                   const QString& icon) const
{
    const QRectF circle(rect.center().x() - kDiameter / 2.0, rect.center().y() - kDiameter / 2.0, kDiameter,
                        kDiameter);
    QColor fill = Palette::fillStrong();
    // Hovered and pressed share one fill.
    if (state.pressed || state.hovered)
        fill = Palette::strokeHi();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The inset leaves a disc 21 across, while the icon is given the full 22.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    Icons::paint(painter, circle, icon, Palette::textSecondary(), 13.0);
}
