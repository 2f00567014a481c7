/*
 * Reads single portal settings through blocking D-Bus calls; the timeout belongs to the whole
 * object, so read() sets it before each call.
 */
#include "theme/PortalSettings.h"

PortalSettings::PortalSettings(const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(QString::fromLatin1(kService), QString::fromLatin1(kPath), kInterface, bus, parent)
{
}

QDBusMessage PortalSettings::read(const QString& group, const QString& key, int timeoutMs)
{
    setTimeout(timeoutMs);
    return call(QStringLiteral("Read"), group, key);
}
