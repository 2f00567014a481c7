#pragma once

class QFocusEvent;
class QWidget;

// Where a control's focus came from, so the focus ring shows while the keyboard (or the program
// on its behalf: a shortcut, a closing sheet) put it there, and not after a click. A window that
// loses the focus and gets it back keeps what its control showed.
class KeyboardFocus {
public:
    void focusIn(const QFocusEvent& event);
    void focusOut(const QFocusEvent& event);
    bool showsRing(const QWidget& control) const;

private:
    bool m_fromKeyboard = false;
};
