#pragma once

#include <QString>

// Starting with the desktop session, the way every desktop does it: an entry in the user's
// autostart folder ($XDG_CONFIG_HOME/autostart). The entry starts Tarvello in the background, so a
// login brings the tray icon, not a window. Whether the file exists is the whole setting.
namespace Autostart {

QString filePath();
bool isEnabled();
// Writes (or removes) the entry; false when the folder or the file could not be written.
bool setEnabled(bool enabled);
// The entry that starts `executable` with "--background".
QByteArray entry(const QString& executable);
// `path` as one argument of an entry's Exec line, quoted where the entry format asks for it.
QString execArgument(const QString& path);

}  // namespace Autostart
