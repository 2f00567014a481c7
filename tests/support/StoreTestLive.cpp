#include "StoreTestLive.h"

#include "FakeMarketplaceTasks.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

using namespace std::chrono_literals;

StoreTestLive::StoreTestLive(AppState initial, bool emptySeller)
    : seller(server, emptySeller), storePointer(std::make_unique<StoreTestHarness>(std::move(initial))),
      store(*storePointer)
{
    FunPayLiveAPI::shared().setOrigin(server.origin());
}

StoreTestLive::~StoreTestLive()
{
    // The store goes first, so tasks still in flight find it gone and do nothing.
    storePointer.reset();
}

AppState StoreTestLive::localState()
{
    AppState state = sampleState();
    state.settings.accent = QStringLiteral("lime");
    state.settings.autobump.enabled = true;
    state.settings.autobump.intervalMin = 240;
    state.settings.autobump.jitterSec = 0;
    state.autoLog.append(
        LogEntry{QStringLiteral("2026-02-28T10:00:00Z"), QStringLiteral("error"), QStringLiteral("old")});
    return state;
}

bool StoreTestLive::spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit.count());
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void StoreTestLive::passRaisePauses()
{
    while (clock.started(1200ms) > m_raisePausesPassed) {
        ++m_raisePausesPassed;
        manual.advance(1200ms);
    }
}

bool StoreTestLive::run(QCoro::Task<> task)
{
    FakeMarketplaceTasks::Done done;
    QCoro::Task<> wrapper = FakeMarketplaceTasks::collectVoid(std::move(task), &done);
    return spinUntil([&] {
        passRaisePauses();
        return done.finished;
    });
}

bool StoreTestLive::connect()
{
    return run(store.connectLive(seller.key)) && store.liveMode().isLive();
}

bool StoreTestLive::passAt(const QDateTime& at)
{
    if (at > manual.now())
        manual.setNow(at);
    const int asleep = clock.started(5000ms);
    manual.advance(0ms);
    return spinUntil([&] {
        passRaisePauses();
        return clock.started(5000ms) > asleep;
    });
}
