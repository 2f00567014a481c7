// Whole-state actions of the settings screen: back to the shipped demo data, and a backup copy.

#include "store/AppStore.h"

#include "storage/DemoLoader.h"
#include "storage/Storage.h"

void AppStore::setDemoSource(DemoSource source)
{
    m_demoSource = std::move(source);
}

std::optional<AppState> AppStore::loadDemoState() const
{
    const std::optional<QByteArray> bytes = m_demoSource ? m_demoSource() : DemoLoader::data();
    if (!bytes)
        return std::nullopt;
    return AppState::decode(*bytes);
}

void AppStore::resetDemo()
{
    std::optional<AppState> demo = loadDemoState();
    if (!demo)
        return;
    // The live connection, if any, keeps running: only the data is replaced, and results of live
    // calls still on their way no longer belong to it.
    ++m_sessionGeneration;
    // The record of keys handed out is not demo data: forgetting it could give an order its keys
    // again, or lose keys still reserved for one.
    demo->deliveries += m_state.deliveries;
    replaceState(std::move(*demo));
    setSelectedChat(m_state.chats.isEmpty() ? std::nullopt : std::optional<QString>(m_state.chats.constFirst().node));
    notify(QStringLiteral("Демо-данные сброшены"), QStringLiteral("arrow.counterclockwise"), Tint::blue);
    persist();
}

void AppStore::exportState()
{
    if (!m_savePathChooser)
        return;
    const QString path = m_savePathChooser(QStringLiteral("tarvello-backup.json"));
    if (path.isEmpty())
        return;
    // A credential never travels in a backup, even one an older state file still carries.
    AppState copy = m_state;
    copy.settings.notifications_channel.telegram.clear();
    const QByteArray bytes = copy.encode();
    if (bytes.isEmpty())
        return;
    // Written beside and moved over, so a failed write leaves an earlier backup at that place whole.
    if (!Storage::writeAtomically(path, bytes)) {
        notify(QStringLiteral("Резервная копия не сохранена"), QStringLiteral("exclamationmark.triangle.fill"),
               Tint::red);
        return;
    }
    notify(QStringLiteral("Резервная копия сохранена"), QStringLiteral("square.and.arrow.up"), Tint::blue);
}
