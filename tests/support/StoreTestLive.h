#pragma once

#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestClock.h"
#include "StoreTestHarness.h"

#include "live/LiveSession.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// Everything a live-mode test of the store needs: virtual time that counts its waits, a private
// data folder, an in-memory credential store, the fake marketplace with its standard seller, a
// store built around `initial` (the local state before connecting), and the live session that
// runs its loop, with its window shown. The shared connection object is pointed at the fake
// server, with a fresh request budget.
class StoreTestLive {
public:
    explicit StoreTestLive(AppState initial = localState(), bool emptySeller = false);
    ~StoreTestLive();

    // A local state like the demo's: one dialog "n1" with messages, templates, rules, stock, log.
    static AppState localState();

    // Turns the event loop until `done` holds; false after `limit` of real time.
    static bool spinUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Runs a store coroutine to its end, passing the pauses between raised games in virtual time.
    // Fails the test when it does not end or an exception escapes it.
    bool run(QCoro::Task<> task);
    // The same for a reading, whatever it came to.
    bool run(QCoro::Task<LiveRead> task);
    // Lets every live call that actions started finish (price saves and raise pauses pass in
    // virtual time), without waking the polling. Fails the test when they do not.
    bool settle();
    // Connects with the seller's key; true when the store ended up live.
    bool connect();

    // Lets the live loop make one pass at `at` (not before now), then waits until it sleeps again.
    // The seller counts as at the window at `at`. Pauses between raised games and waits for the
    // request budget pass in virtual time on the way.
    bool passAt(const QDateTime& at);
    bool nextPass() { return passAt(manual.now().addSecs(5)); }
    // Lets `span` of virtual time go by as a real clock would: whatever is due wakes in its turn,
    // and each wake-up runs until everything has settled again. Nobody touches the window meanwhile.
    bool runFor(std::chrono::milliseconds span);
    // Moves virtual time on without letting the loop pass: only for waits shorter than its next wake-up.
    void advance(std::chrono::milliseconds duration) { manual.advance(duration); }

    int requestCount(const QString& path, const QByteArray& method = {}) const
    {
        return int(server.requestsTo(path, method).size());
    }

    ManualClock manual;
    StoreTestClock clock{manual};
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    FakeMarketplace server;
    FakeMarketplaceSeller seller;
    std::unique_ptr<StoreTestHarness> storePointer;
    StoreTestHarness& store;
    std::unique_ptr<LiveSession> sessionPointer;
    LiveSession& session;
    // Times the loop began a wait (see LiveSession::asleep).
    int waitsBegun = 0;

    // Lets the marketplace connection's pauses between raised games pass, as many as have begun.
    void passRaisePauses();
    // Moves virtual time to the moment the request budget lets the next request go, when requests
    // wait there and none is on its way.
    void passBudgetWaits();

private:
    int m_raisePausesPassed = 0;
    int m_priceWaitsPassed = 0;
};
