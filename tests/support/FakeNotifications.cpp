/*
 * Answers desktop notification calls over D-Bus from a named connection of its own, recording what
 * Notify receives for tests to read. Construction claims the service name, and destruction gives
 * it up.
 */
#include "FakeNotifications.h"

#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kConnection = QStringLiteral("fake-notifications");

}  // namespace

FakeNotifications::FakeNotifications(bool markup)
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)), m_markup(markup)
{
    // The object goes up before the name, so a client that sees the name finds it answering; if
    // the object fails, the name isn't requested.
    m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kService);
}

FakeNotifications::~FakeNotifications()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(kConnection);
}

void FakeNotifications::emitFrom(const QDBusConnection& bus, uint id)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << QStringLiteral("default");
    // send() isn't const, hence the copy, which shares the same connection.
    QDBusConnection(bus).send(signal);
}

uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                               const QString& body, const QStringList& actions, const QVariantMap& hints, int)
{
    // New ids start at 41; replacing 41 returns 41 again and leaves the counter alone, so the next
    // new one is 42.
    const uint id = replacesId != 0 ? replacesId : ++m_lastId;
    // A replacement is appended too, so an id can occur twice.
    shown.append({id, appName, replacesId, icon, summary, body, actions, hints});
    return id;
}

QStringList FakeNotifications::GetCapabilities()
{
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    if (m_markup)
        capabilities << QStringLiteral("body-markup");
    return capabilities;
}

QString FakeNotifications::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}
