#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// What an open sheet does to the window under it. The keyboard stays in the sheet: Tab and
// Shift+Tab go round its controls, so Escape (the sheet's own shortcut) closes it wherever its
// focus is. What lies behind is disabled while the sheet is open, so neither the keyboard, nor
// its shortcuts, nor a screen reader's focus can reach it (a reader finds it unavailable). When
// the sheet closes, the control that opened it has the keyboard again.
//
// `overlay` is the widget that covers the window and holds the sheet; its siblings, and those of
// each of its ancestors up to the window, are what lies behind (the menu bar aside: it is not
// under the sheet, and its commands act on the sheet's fields).
class SheetScope : public QObject {
    Q_OBJECT

public:
    explicit SheetScope(QWidget* overlay);
    ~SheetScope() override;

    // Remembers the opener, closes off what lies behind and gives the keyboard to the first
    // control of `sheet` (the overlay itself when it has none).
    void open(QWidget* sheet);
    // Opens what lies behind again and gives the keyboard back to the opener, if it is still there.
    void close();

    // Moves the keyboard to the next (or previous) control inside `scope`, going round at its
    // ends. For focusNextPrevChild() of the overlay.
    static bool moveFocus(QWidget* scope, bool next);
    // The controls of `scope` the keyboard visits, in the order it does.
    static QList<QWidget*> tabStops(QWidget* scope);

private:
    QWidget* m_overlay;
    bool m_open = false;
    QPointer<QWidget> m_opener;
    QList<QPointer<QWidget>> m_closedOff;
};
