/*
 * Keeps the desktop's dark preference in m_dark, which stays empty until prefersDark is first
 * called. That call reads the portal once and subscribes to its changes; later calls answer from
 * m_dark, which onSettingChanged updates before it emits changed().
 */
#include "theme/SystemColorScheme.h"

#include "theme/PortalSettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>

namespace {

const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr uint kPrefersDark = 1;

}  // namespace

SystemColorScheme& SystemColorScheme::instance()
{
    // Never deleted, so no destructor runs during static teardown, when the application object may
    // already be gone.
    static SystemColorScheme* scheme = new SystemColorScheme;
    return *scheme;
}

bool SystemColorScheme::prefersDark()
{
    if (!m_dark)
        read();
    return m_dark.value_or(false);
}

// Peels up to four wrappers: a variant holding a variant holding 1u takes two passes and gives 1.
// Deeper nesting, an argument that holds no variant, or a value other than int or uint gives
// nullopt.
std::optional<uint> SystemColorScheme::schemeIn(const QVariant& value)
{
    QVariant inner = value;
    // Read() answers a variant inside a variant; a signal, one variant; either may arrive as a
    // D-Bus argument still to be read.
    for (int depth = 0; depth < 4; ++depth) {
        if (inner.metaType() == QMetaType::fromType<QDBusVariant>()) {
            inner = qvariant_cast<QDBusVariant>(inner).variant();
        } else if (inner.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const QDBusArgument argument = qvariant_cast<QDBusArgument>(inner);
            if (argument.currentType() != QDBusArgument::VariantType)
                return std::nullopt;
            QDBusVariant unwrapped;
            argument >> unwrapped;
            inner = unwrapped.variant();
        } else {
            break;
        }
    }
    if (inner.metaType() != QMetaType::fromType<uint>() && inner.metaType() != QMetaType::fromType<int>())
        return std::nullopt;
    return inner.toUInt();
}

void SystemColorScheme::read()
{
    // Set first, so a failed attempt counts as light and prefersDark doesn't ask again.
    m_dark = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asked only where a portal runs: starting one on demand could keep the window waiting.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QString::fromLatin1(PortalSettings::kService)))
        return;
    auto* portal = new PortalSettings(bus, this);
    // Connected before the read, so a change arriving around it isn't missed.
    connect(portal, &PortalSettings::SettingChanged, this, &SystemColorScheme::onSettingChanged);
    const QDBusMessage answer = portal->read(kGroup, kKey, kReadTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
        if (const std::optional<uint> scheme = schemeIn(answer.arguments().constFirst()))
            m_dark = *scheme == kPrefersDark;
}

void SystemColorScheme::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kGroup || key != kKey)
        return;
    // An unreadable value counts as 0, no preference. Going from 0 to 2 stays light, so nothing is
    // emitted.
    const bool dark = schemeIn(QVariant::fromValue(value)).value_or(0) == kPrefersDark;
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT changed();
}
