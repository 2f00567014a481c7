#include "StoreTestLive.h"

#include "FakeMarketplaceTasks.h"
#include "marketplace/FunPayLiveAPI.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>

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
    const bool finished = spinUntil([&] {
        passRaisePauses();
        return done.finished;
    });
    if (!finished) {
        QTest::qFail("the store's task did not finish", __FILE__, __LINE__);
        return false;
    }
    if (done.exception) {
        // Actions report their failures as toasts; anything that escapes one is a fault.
        QString what = QStringLiteral("an exception escaped the store's task");
        try {
            std::rethrow_exception(done.exception);
        } catch (const FunPayError& error) {
            what += QStringLiteral(": ") + error.description();
        } catch (const std::exception& error) {
            what += QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
        } catch (...) {
        }
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool StoreTestLive::settle()
{
    // Price saves wait 0.8 s and raises pause 1.2 s between games, both in virtual time; five
    // seconds would wake the polling, so only what the actions started is let through.
    const bool finished = spinUntil([&] {
        passRaisePauses();
        if (clock.started(800ms) > m_priceWaitsPassed) {
            m_priceWaitsPassed = clock.started(800ms);
            manual.advance(800ms);  // every price save begun by now is due within this
        }
        return store.liveActionsInFlight() == 0;
    });
    if (!finished)
        QTest::qFail("live actions did not finish", __FILE__, __LINE__);
    return finished;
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
