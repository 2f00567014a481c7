/*
 * Draws a faint ring with a brighter arc running round it, driven by an endless animation. The
 * animation writes the angle and asks for a repaint, and painting only reads it. Showing and
 * hiding the widget start and stop the animation, so a hidden spinner causes no repaints.
 */
#include "screens/settings/SettingsSpinner.h"

#include "theme/Palette.h"

#include <QPainter>
#include <QVariantAnimation>

SettingsSpinner::SettingsSpinner(QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("Подключение"));
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    // One full turn takes 900 ms, or 0.4 degrees per millisecond; 360 meets 0 at the same place,
    // so the loop has no visible jump.
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
}

bool SettingsSpinner::isSpinning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void SettingsSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void SettingsSpinner::hideEvent(QHideEvent* event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}

void SettingsSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the 2-pixel pen, half of which falls outside the circle, within the widget.
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(Palette::withOpacity(Palette::textMuted(), 0.3), 2));
    painter.drawEllipse(circle);
    QPen arc(Palette::textSecondary(), 2);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Angles in sixteenths of a degree, counter-clockwise: a clockwise turn subtracts.
    painter.drawArc(circle, int((90 - m_angle) * 16), -100 * 16);
}
