#pragma once

#include <QDBusAbstractInterface>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service (org.freedesktop.Notifications) as seen over D-Bus. Its two
// signals reach this object only from the service's current owner, never from another peer.
class NotificationService : public QDBusAbstractInterface {
    Q_OBJECT

public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kInterface = "org.freedesktop.Notifications";

    explicit NotificationService(const QDBusConnection& bus, QObject* parent = nullptr);

    // Never blocks: the answer (the notification's id) arrives with the pending call.
    QDBusPendingCall notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                            const QString& body, const QStringList& actions, const QVariantMap& hints,
                            int expireTimeout);
    QDBusPendingCall capabilities();

Q_SIGNALS:
    // The names and arguments are the service's own, so QtDBus connects them by name.
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};
