/*
 * A round, checkable colour button that paints itself: the disc, a white ring and check mark when
 * checked, and the focus ring on top.
 */
#include "screens/settings/SettingsAccentSwatch.h"

#include "theme/FocusRing.h"
#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QFocusEvent>
#include <QPainter>

SettingsAccentSwatch::SettingsAccentSwatch(const QString& id, const QString& name, const QColor& color, QWidget* parent)
    : KeyboardButton(parent), m_id(id), m_color(color)
{
    setObjectName(QStringLiteral("accent_") + id);
    setAccessibleName(QStringLiteral("Акцент ") + name);
    setToolTip(name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab only; a mouse click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    // The disc keeps the colour it was given, but the swatch is repainted whenever the palette
    // changes.
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void SettingsAccentSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(QRectF(rect()).center() - QPointF(kSide / 2.0, kSide / 2.0), QSizeF(kSide, kSide));
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? m_color.darker(110) : m_color);
    painter.drawEllipse(circle);
    if (isChecked()) {
        painter.setPen(QPen(QColor(255, 255, 255, int(0.9 * 255)), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the ring's
        // outer edge on the disc's edge.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        Icons::paint(painter, circle, u"checkmark", Qt::white, 9);
    }
    if (showsFocusRing())
        FocusRing::paint(painter, QRectF(rect()), std::min(width(), height()) / 2.0);
}

