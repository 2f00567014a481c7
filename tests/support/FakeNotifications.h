#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service (org.freedesktop.Notifications) as far as Tarvello uses it,
// on a bus connection of its own so it is a separate peer from the program, as the real one would
// be. For tests on a private session bus (with-session-bus.sh).
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit FakeNotifications(bool markup = false);
    ~FakeNotifications() override;

    bool registered() const { return m_registered; }

    // What the service sends when the user clicks a notification.
    void click(uint id) { emitFrom(m_bus, id); }
    // The same signal, sent by a peer that does not own the service's name.
    static void emitFrom(const QDBusConnection& bus, uint id);

    QList<Shown> shown;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int);
    QStringList GetCapabilities();
    void CloseNotification(uint) {}
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    QDBusConnection m_bus;
    bool m_markup = false;
    bool m_registered = false;
    uint m_lastId = 40;
};
