/*
 * Sends each request to the notification service as an asynchronous D-Bus call and hands the
 * pending reply straight to the caller, who has to watch it for the result or an error.
 */
#include "app/NotificationService.h"

NotificationService::NotificationService(const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(QString::fromLatin1(kService), QString::fromLatin1(kPath), kInterface, bus, parent)
{
}

QDBusPendingCall NotificationService::notify(const QString& appName, uint replacesId, const QString& icon,
                                             const QString& summary, const QString& body, const QStringList& actions,
                                             const QVariantMap& hints, int expireTimeout)
{
    // The argument types form the D-Bus signature, so replacesId has to stay unsigned.
    return asyncCall(QStringLiteral("Notify"), appName, replacesId, icon, summary, body, actions, hints, expireTimeout);
}

QDBusPendingCall NotificationService::capabilities()
{
    return asyncCall(QStringLiteral("GetCapabilities"));
}
