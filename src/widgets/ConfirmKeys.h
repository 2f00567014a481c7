#pragma once

class QAbstractButton;
class QString;
class QWidget;

// Ctrl+Return (and Ctrl+Enter on the keypad) confirms an editor from anywhere inside it, also from
// a multi-line field where Return starts a new line: it presses `confirm` when that is enabled.
namespace ConfirmKeys {

void attach(QWidget* area, QAbstractButton* confirm);
// The keys as the desktop writes them, for tooltips and the shortcut list.
QString text();

}  // namespace ConfirmKeys
