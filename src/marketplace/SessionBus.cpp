#include "marketplace/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace SessionBus {

bool exists()
{
    // The environment of a process does not gain a bus later; the answer holds for the run.
    static const bool found = [] {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return true;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        struct stat info = {};
        const QByteArray socket = runtime + "/bus";
        return ::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
    }();
    return found;
}

}  // namespace SessionBus
