/*
 * Keeps one flag across focus events, leaving it untouched when the focus moves because of a
 * window switch or a popup.
 */
#include "theme/KeyboardFocus.h"

#include <QFocusEvent>
#include <QWidget>

namespace {

bool returnsWithTheWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

void KeyboardFocus::focusIn(const QFocusEvent& event)
{
    if (event.reason() == Qt::MouseFocusReason)
        m_fromKeyboard = false;
    else if (!returnsWithTheWindow(event.reason()))
        m_fromKeyboard = true;
}

void KeyboardFocus::focusOut(const QFocusEvent& event)
{
    if (!returnsWithTheWindow(event.reason()))
        m_fromKeyboard = false;
}

bool KeyboardFocus::showsRing(const QWidget& control) const
{
    // The flag can stay set while the focus is away, so the control's present focus is checked
    // too.
    return control.hasFocus() && m_fromKeyboard;
}
