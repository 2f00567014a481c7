#pragma once

class QWidget;

namespace WindowActivation {

// Shows `window` un-minimised and asks the window manager to put it in front with the focus.
void bringToFront(QWidget& window);

}  // namespace WindowActivation
