/*
 * Clears only the minimised flag before showing and raising the window, so a maximised one comes
 * back maximised.
 */
#include "app/WindowActivation.h"

#include <QWidget>

namespace WindowActivation {

void bringToFront(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace WindowActivation
