#include "screens/settings/SettingsAccentSwatch.h"

#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QFocusEvent>
#include <QPainter>

SettingsAccentSwatch::SettingsAccentSwatch(const QString& id, const QString& name, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), m_id(id), m_color(color)
{
    setObjectName(QStringLiteral("accent_") + id);
    setAccessibleName(QStringLiteral("Акцент ") + name);
    setToolTip(name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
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
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        Icons::paint(painter, circle, u"checkmark", Qt::white, 9);
    }
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(Palette::text(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void SettingsAccentSwatch::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void SettingsAccentSwatch::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
    update();
}
