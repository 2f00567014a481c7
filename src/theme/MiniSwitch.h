#pragma once

#include "theme/ToggleSpring.h"

#include "theme/KeyboardFocus.h"
#include "theme/ThemeColor.h"

#include <QWidget>

#include <functional>


// A small on/off switch that only reports taps: the owner decides the new value and sets isOn,
// and the knob then glides there.
class MiniSwitch : public QWidget {
    Q_OBJECT

public:
    explicit MiniSwitch(bool isOn = false, ThemeColor tint = ThemeColor::accent(), std::function<void()> action = {},
                        QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void setTint(ThemeColor tint);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // What a tap does (reports it), for the keyboard and for assistive technology.
    void click() { trigger(); }
    qreal knobProgress() const { return m_spring.progress(); }

    QSize sizeHint() const override;

    static constexpr qreal kWidth = 30.0;
    static constexpr qreal kHeight = 17.0;
    static constexpr qreal kKnob = 13.0;
    static constexpr qreal kKnobInset = 2.0;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void trigger();

    bool m_on;
    ThemeColor m_tint;
    std::function<void()> m_action;
    ToggleSpring m_spring;
    bool m_pressed = false;
    KeyboardFocus m_focus;
};
