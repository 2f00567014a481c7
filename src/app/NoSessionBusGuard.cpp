#include "app/NoSessionBusGuard.h"

#include "marketplace/SessionBus.h"

#include <QDBusConnection>

namespace {

constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";

}  // namespace

NoSessionBusGuard::NoSessionBusGuard() : m_active(!SessionBus::exists())
{
    // An address that fails at once: no launcher is ever started for it.
    if (m_active)
        qputenv(kVariable, "unix:path=/nonexistent/tarvello-no-session-bus");
}

void NoSessionBusGuard::settle()
{
    if (!m_active)
        return;
    m_active = false;
    QDBusConnection::sessionBus();
    qunsetenv(kVariable);
}
