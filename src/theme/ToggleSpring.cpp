/*
 * Keeps a toggle's position as a number that painters read, and eases it towards 0 or 1 with one
 * reusable animation.
 */
#include "theme/ToggleSpring.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

ToggleSpring::ToggleSpring(QWidget* owner, bool on, int durationMs)
    : m_owner(owner), m_durationMs(durationMs), m_progress(on ? 1.0 : 0.0)
{
}

void ToggleSpring::moveTo(bool on)
{
    const qreal target = on ? 1.0 : 0.0;
    if (!m_owner->isVisible()) {
        m_progress = target;
        m_owner->update();
        return;
    }
    if (m_animation == nullptr) {
        m_animation = new QVariantAnimation(m_owner);
        QObject::connect(m_animation, &QVariantAnimation::valueChanged, m_owner, [this](const QVariant& value) {
            m_progress = value.toReal();
            m_owner->update();
        });
    }
    m_animation->stop();
    m_animation->setDuration(m_durationMs);
    // OutBack gives the small overshoot of a lightly damped spring.
    QEasingCurve curve(QEasingCurve::OutBack);
    // The overshoot carries progress() briefly past its target, so painters must accept values
    // slightly outside 0 to 1.
    curve.setOvershoot(0.6);
    m_animation->setEasingCurve(curve);
    // Starts from the current position, so a reversal at 0.4 turns back from there without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}
