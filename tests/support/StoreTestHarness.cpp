/*
 * Builds a store with the `--demo` argument, swaps in the given state and selects its first chat,
 * or none if there are no chats.
 */
#include "StoreTestHarness.h"

#include "storage/Storage.h"

#include <QFile>

StoreTestHarness::StoreTestHarness(AppState state)
    : AppStore(QStringList{QStringLiteral("tarvello"), QStringLiteral("--demo")})
{
    replaceState(std::move(state));
    // `this->` is needed: the parameter hides the accessor and has already been moved from.
    setSelectedChat(this->state().chats.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(this->state().chats.constFirst().node));
}

std::optional<AppState> savedStateFile()
{
    QFile file(Storage::stateFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return AppState::decode(file.readAll());
}

std::optional<QByteArray> noDemoData()
{
    return std::nullopt;
}
