/*
 * Draws a sliding switch and turns clicks and key presses into reports of a tap. A tap leaves the
 * value alone: trigger() emits the signal and runs the action, and the switch moves only when
 * setOn() is called with a different value. That call sends the spring to its new end, and
 * painting reads the spring's progress for both the knob's place and the track's colour.
 */
#include "theme/FocusRing.h"
#include "theme/MiniSwitch.h"

#include "theme/Shapes.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

MiniSwitch::MiniSwitch(bool isOn, ThemeColor tint, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_on(isOn), m_tint(tint), m_action(std::move(action)), m_spring(this, isOn, 220)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only, so a click does not take the focus from another control.
    setFocusPolicy(Qt::TabFocus);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void MiniSwitch::setOn(bool on)
{
    // Setting the same value again neither restarts the spring nor announces a change to assistive
    // technology.
    if (on == m_on)
        return;
    m_on = on;
    m_spring.moveTo(on);
    QAccessible::State changed;
    // Names the state that changed, not its new value, so it is true when switching off as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void MiniSwitch::setTint(ThemeColor tint)
{
    m_tint = tint;
    update();
}

QSize MiniSwitch::sizeHint() const
{
    return QSize(int(kWidth), int(std::ceil(kHeight)));
}

void MiniSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, (height() - kHeight) / 2.0, kWidth, kHeight);
    // The colour blend needs a share from 0 to 1, so any overshoot of the spring is cut off here;
    // the knob below uses the raw progress.
    const qreal t = std::clamp(m_spring.progress(), 0.0, 1.0);
    const QColor off = Palette::strokeHi();
    const QColor on = m_tint.color(0.92);
    const auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    QColor trackColor = QColor::fromRgbF(lerp(off.redF(), on.redF()), lerp(off.greenF(), on.greenF()),
                                         lerp(off.blueF(), on.blueF()), lerp(off.alphaF(), on.alphaF()));
    if (m_pressed)
        trackColor = trackColor.darker(106);
    painter.fillPath(Shapes::capsule(track), trackColor);

    // The knob may overshoot a little with the spring; it stays inside the track.
    const qreal travel = kWidth - 2 * kKnobInset - kKnob;
    // Travel is 30 - 4 - 13 = 13, so the knob rests at 2 when off and 15 when on. Overshoot may
    // carry it one further each way: progress 1.2 would give 17.6 and is held at 16.
    const qreal x = std::clamp(kKnobInset + travel * m_spring.progress(), 1.0, kWidth - kKnob - 1.0);
    QPainterPath knob;
    knob.addEllipse(QRectF(track.left() + x, track.center().y() - kKnob / 2.0, kKnob, kKnob));
    Shapes::paintSoftShadow(painter, knob, QColor(0, 0, 0, 56), 1.5, QPointF(0, 0.5));
    painter.fillPath(knob, Qt::white);
    if (m_focus.showsRing(*this))
        FocusRing::paint(painter, track, kHeight / 2.0);
}

void MiniSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void MiniSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release that follows a left press on this switch counts.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // Letting go outside the switch cancels the tap, though the pressed look is cleared either
    // way.
    if (rect().contains(event->position().toPoint()))
        trigger();
}

void MiniSwitch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MiniSwitch::trigger()
{
    // Listeners of the signal connected directly run before the action does.
    Q_EMIT tapped();
    if (m_action)
        m_action();
}

void MiniSwitch::focusInEvent(QFocusEvent* event)
{
    m_focus.focusIn(*event);
    QWidget::focusInEvent(event);
    update();
}

void MiniSwitch::focusOutEvent(QFocusEvent* event)
{
    m_focus.focusOut(*event);
    QWidget::focusOutEvent(event);
    update();
}
