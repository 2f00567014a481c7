#pragma once

#include <QtGlobal>

class QVariantAnimation;
class QWidget;

// The on/off position of a toggle (0 = off, 1 = on), moved by a lightly damped spring and
// repainting its widget on every step. A hidden widget jumps, so it never lags its value.
class ToggleSpring {
public:
    ToggleSpring(QWidget* owner, bool on, int durationMs);

    qreal progress() const { return m_progress; }
    void moveTo(bool on);

private:
    QWidget* m_owner;
    int m_durationMs;
    qreal m_progress;
    QVariantAnimation* m_animation = nullptr;  // owned by m_owner, made on the first move
};
