#pragma once

#include "store/AppStore.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// A store built around a known state, with the protected levers tests need: replacing the state
// and switching the connection mode without a marketplace. Its demo data is the shipped file
// unless a test gives another source.
class StoreTestHarness : public AppStore {
public:
    explicit StoreTestHarness(AppState state);

    using AppStore::modifyState;
    using AppStore::replaceState;
    using AppStore::setLiveMode;
    using AppStore::setLoginState;

    // Pretend to be connected as `userName`, so actions take their live path.
    void goLive(const QString& userName = QStringLiteral("seller")) { setLiveMode(LiveMode::live(userName)); }
};

// The state file as it is on disk now, decoded; none when missing or unreadable.
std::optional<AppState> savedStateFile();
// A demo source that finds nothing, as on a machine without the shipped demo data.
std::optional<QByteArray> noDemoData();
