#pragma once

#include <QObject>

#include <optional>

class QDBusVariant;

// The desktop's light or dark preference, for the theme "Как в системе": read from the
// freedesktop settings portal (org.freedesktop.appearance color-scheme: 1 prefers dark, 2 prefers
// light, 0 has no preference) and followed while it changes. Without a portal, or without a
// preference, the answer is light. The portal is asked only once something wants to know.
class SystemColorScheme : public QObject {
    Q_OBJECT

public:
    static SystemColorScheme& instance();

    bool prefersDark();

    // The color-scheme value as the portal writes it, wrapped in as many variants as it likes.
    static std::optional<uint> schemeIn(const QVariant& value);

    static constexpr int kReadTimeoutMs = 250;

Q_SIGNALS:
    void changed();

private:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
    SystemColorScheme() = default;
    void read();

    std::optional<bool> m_dark;
};
