#pragma once

#include <QDBusAbstractInterface>
#include <QDBusMessage>
#include <QDBusVariant>

// The freedesktop settings portal (org.freedesktop.portal.Settings) as seen over D-Bus. Its signal
// reaches this object only from the portal's current owner.
class PortalSettings : public QDBusAbstractInterface {
    Q_OBJECT

public:
    static constexpr auto kService = "org.freedesktop.portal.Desktop";
    static constexpr auto kPath = "/org/freedesktop/portal/desktop";
    static constexpr auto kInterface = "org.freedesktop.portal.Settings";

    explicit PortalSettings(const QDBusConnection& bus, QObject* parent = nullptr);

    // One setting, waiting at most `timeoutMs` for the answer.
    QDBusMessage read(const QString& group, const QString& key, int timeoutMs);

Q_SIGNALS:
    // The name and arguments are the portal's own, so QtDBus connects it by name.
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};
