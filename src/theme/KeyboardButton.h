#pragma once

#include "theme/KeyboardFocus.h"

#include <QAbstractButton>

// A button the keyboard uses as the pointer does: Space and Return press it, and it shows the focus
// ring only while its focus came from the keyboard (KeyboardFocus), not from a click.
class KeyboardButton : public QAbstractButton {
    Q_OBJECT

protected:
    explicit KeyboardButton(QWidget* parent = nullptr);

    bool showsFocusRing() const { return m_focus.showsRing(*this); }

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyboardFocus m_focus;
};
