#pragma once

#include <QString>

class QWidget;

namespace WindowActivation {

// Shows `window` un-minimised and asks the window manager to put it in front with the focus.
void bringToFront(QWidget& window);

// The same on behalf of a later start that a launcher began: `startupId` (X11 startup
// notification, DESKTOP_STARTUP_ID) is declared complete, so the launcher's busy cursor ends, and
// its time lets the window manager give this window the focus; `activationToken` (Wayland,
// XDG_ACTIVATION_TOKEN) is the compositor's permission to do the same. Either may be empty.
void bringToFront(QWidget& window, const QString& startupId, const QString& activationToken);

// The time a launcher wrote into a startup id ("…_TIME12345"); 0 when there is none.
quint32 startupTime(const QString& startupId);

}  // namespace WindowActivation
