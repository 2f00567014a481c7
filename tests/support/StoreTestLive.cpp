#include "StoreTestLive.h"

#include "FakeMarketplaceTasks.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/RequestBudget.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// The harness whose budget waits spinUntil() lets pass; one at a time.
StoreTestLive* g_current = nullptr;
}

StoreTestLive::StoreTestLive(AppState initial, bool emptySeller)
    : seller(server, emptySeller), storePointer(std::make_unique<StoreTestHarness>(std::move(initial))),
      store(*storePointer), sessionPointer(std::make_unique<LiveSession>(store)), session(*sessionPointer)
{
    FunPayLiveAPI::shared().setOrigin(server.origin());
    // One process, many tests: each begins with an untouched budget.
    FunPayLiveAPI::shared().budget().reset();
    session.setWindowShown(true);
    QObject::connect(&session, &LiveSession::asleep, [this] { ++waitsBegun; });
    g_current = this;
}

StoreTestLive::~StoreTestLive()
{
    // The loop and then the store go first, so tasks still in flight find them gone and do nothing.
    sessionPointer.reset();
    storePointer.reset();
    if (g_current == this)
        g_current = nullptr;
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
        // Requests held back by the budget leave when their time comes, as on a real clock.
        if (g_current && !done())
            g_current->passBudgetWaits();
    }
    return true;
}

void StoreTestLive::passRaisePauses()
{
    while (clock.started(1200ms) > m_raisePausesPassed) {
        ++m_raisePausesPassed;
        manual.advance(1200ms);
    }
    passBudgetWaits();
}

void StoreTestLive::passBudgetWaits()
{
    const RequestBudget& budget = FunPayLiveAPI::shared().budget();
    if (budget.waiting() == 0 || budget.inFlight() > 0)
        return;
    if (const auto release = budget.nextRelease(); release && *release > manual.now())
        manual.advance(std::chrono::milliseconds(manual.now().msecsTo(*release)));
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

namespace {
QCoro::Task<> ended(QCoro::Task<LiveRead> reading)
{
    co_await std::move(reading);
}
}  // namespace

bool StoreTestLive::run(QCoro::Task<LiveRead> task)
{
    return run(ended(std::move(task)));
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
    // Someone at the window cuts a quiet wait short; a pass cannot come before the loop wakes,
    // and after a failure it waits out its pause.
    session.noteActivity();
    const QDateTime wake = session.wakeAt().value_or(at);
    const QDateTime target = std::max(at, wake);
    if (target > manual.now())
        manual.setNow(target);
    session.noteActivity();
    const int asleep = waitsBegun;
    manual.advance(0ms);
    return spinUntil([&] {
        passRaisePauses();
        return waitsBegun > asleep || !session.isRunning();
    });
}

bool StoreTestLive::runFor(std::chrono::milliseconds span)
{
    const QDateTime end = manual.now().addMSecs(span.count());
    const RequestBudget& budget = FunPayLiveAPI::shared().budget();
    // Settled: nothing is on its way to the marketplace, and the loop is asleep (or not running)
    // or waits for the request budget. Actions wait on the clock too (price saves, raise pauses).
    const auto settled = [&] {
        return budget.inFlight() == 0 && (session.isAsleep() || !session.isRunning() || budget.waiting() > 0);
    };
    for (;;) {
        if (!spinUntil(settled)) {
            QTest::qFail("the live session did not settle", __FILE__, __LINE__);
            return false;
        }
        const std::optional<QDateTime> due = manual.nextDue();
        if (!due || *due > end)
            break;
        manual.advance(std::chrono::milliseconds(std::max<qint64>(0, manual.now().msecsTo(*due))));
    }
    if (end > manual.now())
        manual.advance(std::chrono::milliseconds(manual.now().msecsTo(end)));
    return true;
}
