/*
 * Keeps the record of where the focus came from up to date and adds Return and Enter to the keys
 * that press a button.
 */
#include "theme/KeyboardButton.h"

#include <QFocusEvent>
#include <QKeyEvent>

KeyboardButton::KeyboardButton(QWidget* parent) : QAbstractButton(parent) {}

void KeyboardButton::focusInEvent(QFocusEvent* event)
{
    // Recorded before the repaint is requested, so that showsFocusRing() already answers for the
    // new focus.
    m_focus.focusIn(*event);
    QAbstractButton::focusInEvent(event);
    update();
}

void KeyboardButton::focusOutEvent(QFocusEvent* event)
{
    m_focus.focusOut(*event);
    QAbstractButton::focusOutEvent(event);
    update();
}

void KeyboardButton::keyPressEvent(QKeyEvent* event)
{
    // The toolkit's buttons take Space only; Return presses a focused one here as well.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Keypad Enter carries the keypad modifier, which is masked out above; Ctrl+Return still goes
    // to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        // A held key clicks once: its repeats are swallowed without effect.
        if (!event->isAutoRepeat() && isEnabled())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
