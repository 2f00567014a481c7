// Automatic raising inside the live loop, in virtual time against the fake marketplace.

#include "ScriptedRandom.h"
#include "StoreTestLive.h"

#include "model/Fmt.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Zero point for the times in this file: the expected values hold only if the connection is made
// at this moment. It is kept in UTC because the timestamps it is compared with end in Z.
const QDateTime kConnectedAt(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Passes the interval and jitter on unchanged, even out of range, so that the rows with 5 minutes
// and -10 seconds test the limits applied by the code under test.
AppState withAutobump(qint64 intervalMin, qint64 jitterSec, bool enabled = true)
{
    AppState state = StoreTestLive::localState();
    state.settings.autobump.enabled = enabled;
    state.settings.autobump.intervalMin = intervalMin;
    state.settings.autobump.jitterSec = jitterSec;
    // Hours old: it must not matter, the interval runs from the connection.
    state.settings.autobump.lastRunAt = QStringLiteral("2026-03-01T06:00:00Z");
    return state;
}

// For example, after(1800) is 12:30:00 UTC, one 30-minute interval after the connection.
QDateTime after(qint64 seconds)
{
    return kConnectedAt.addSecs(seconds);
}

}  // namespace

// Each test builds its own StoreTestLive, connects unless it tests demo mode, then steps through
// passes at rising times and counts the requests to /lots/raise.
class TestLiveAutomation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void raisesWhenTheIntervalAndTheDrawHavePassed_data()
    {
        QTest::addColumn<qint64>("intervalMin");
        QTest::addColumn<qint64>("jitterSec");
        QTest::addColumn<qint64>("drawMs");   // what the random source answers, before clamping
        QTest::addColumn<qint64>("quietAt");  // seconds after connecting: no raise yet
        QTest::addColumn<qint64>("raiseAt");  // seconds after connecting: the raise
        // The saved last run is six hours old here, so a raise at 5 s would mean that the interval
        // was counted from it.
        QTest::newRow("just after connecting nothing")
            << qint64(30) << qint64(0) << qint64(0) << qint64(5) << qint64(1800);
        // Five minutes would be due at 300 s; silence until 1795 s shows that the minimum applies.
        QTest::newRow("interval 5 counts as 30") << qint64(5) << qint64(0) << qint64(0) << qint64(1795) << qint64(1800);
        // The source offers 5 s, but with the jitter taken as zero the raise stays at 1800 s
        // instead of 1805 s.
        QTest::newRow("negative jitter counts as none")
            << qint64(30) << qint64(-10) << qint64(5000) << qint64(1795) << qint64(1800);
        // 30 min is 1800 s, and the 30000 ms draw fits within the 60 s jitter: 1800 + 30 = 1830.
        QTest::newRow("the draw is added") << qint64(30) << qint64(60) << qint64(30000) << qint64(1825) << qint64(1830);
        // The 60000 ms draw is cut to the 10 s jitter: 1800 + 10 = 1810.
        QTest::newRow("the draw cannot pass the jitter")
            << qint64(30) << qint64(10) << qint64(60000) << qint64(1805) << qint64(1810);
        QTest::newRow("long interval") << qint64(240) << qint64(0) << qint64(0) << qint64(14395) << qint64(14400);
    }
    void raisesWhenTheIntervalAndTheDrawHavePassed()
    {
        QFETCH(qint64, intervalMin);
        QFETCH(qint64, jitterSec);
        QFETCH(qint64, drawMs);
        QFETCH(qint64, quietAt);
        QFETCH(qint64, raiseAt);
        // Not handed to the store, so it takes effect just by existing; declared first, it also
        // outlives the store.
        ScriptedRandom random({drawMs});
        StoreTestLive live(withAutobump(intervalMin, jitterSec));
        QVERIFY(live.connect());

        QVERIFY(live.passAt(after(quietAt)));
        QCOMPARE(live.requestCount("/lots/raise"), 0);
        QVERIFY(live.passAt(after(raiseAt)));
        QVERIFY(live.requestCount("/lots/raise") > 0);

        const QString at = Fmt::isoString(after(raiseAt));
        const AppState& state = live.store.state();
        QCOMPARE(state.autoLog.constFirst(),
                 (LogEntry{at, QStringLiteral("raise"), QStringLiteral("Предложения подняты.")}));
        QCOMPARE(state.settings.autobump.lastRunAt, std::optional<QString>(at));
        // Checks both directions: active lots carry the time of this raise, and inactive ones must
        // not.
        for (const Lot& lot : state.lots)
            QCOMPARE(lot.raisedAt == at, lot.active);
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Предложения подняты.")));
        QCOMPARE(live.store.toastIcon(), QStringLiteral("arrow.up.circle.fill"));
        QCOMPARE(live.store.toastTint(), QStringLiteral("green"));

        // The next one waits a whole interval from this attempt.
        const int raises = live.requestCount("/lots/raise");
        QVERIFY(live.nextPass());
        QCOMPARE(live.requestCount("/lots/raise"), raises);
        // Gives a delayed save time to reach the disk before the file is read back.
        live.advance(200ms);
        QCOMPARE(savedStateFile()->settings.autobump.lastRunAt, std::optional<QString>(at));
    }

    void failedRaiseIsLoggedWithoutToastAndWaitsAnInterval()
    {
        StoreTestLive live(withAutobump(30, 0));
        QVERIFY(live.connect());
        // Set after connecting, so that only the raise meets the 500.
        live.server.setRoute("POST", "/lots/raise", FakeResponse::empty(500));
        // A copy, not a reference, so it keeps the values from before the failed raise.
        const AppState before = live.store.state();

        QVERIFY(live.passAt(after(1800)));

        const AppState& state = live.store.state();
        QCOMPARE(state.autoLog.size(), before.autoLog.size() + 1);
        QCOMPARE(state.autoLog.constFirst(), (LogEntry{Fmt::isoString(after(1800)), QStringLiteral("error"),
                                                       QStringLiteral("Автоподнятие: FunPay ответил HTTP 500")}));
        QVERIFY(!live.store.toast());
        QCOMPARE(state.lots, before.lots);
        // A failure leaves the last run as it was, so the wait checked below must be counted from
        // the attempt itself.
        QCOMPARE(state.settings.autobump.lastRunAt, before.settings.autobump.lastRunAt);
        live.advance(200ms);
        QCOMPARE(savedStateFile()->autoLog.constFirst().kind, QStringLiteral("error"));

        // 1805 would catch a retry on the next pass, and 3595 one just short of the interval; the
        // second attempt is due at 1800 + 1800 = 3600.
        QVERIFY(live.passAt(after(1805)));
        QVERIFY(live.passAt(after(3595)));
        QCOMPARE(live.requestCount("/lots/raise"), 1);
        QVERIFY(live.passAt(after(3600)));
        QCOMPARE(live.requestCount("/lots/raise"), 2);
    }

    void emptyAnswerCountsTheActiveLots()
    {
        StoreTestLive live(withAutobump(30, 0));
        QVERIFY(live.connect());
        // With no text from the marketplace, the message is built locally from the number of
        // active lots.
        live.server.setRoute("POST", "/lots/raise", FakeResponse::json(QByteArray(R"({"msg":""})")));

        QVERIFY(live.passAt(after(1800)));

        QCOMPARE(live.store.state().autoLog.constFirst().text, QStringLiteral("Поднято 3 лота"));
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Поднято 3 лота")));
    }

    void switchingOffStopsAndSwitchingOnResumes()
    {
        StoreTestLive live(withAutobump(30, 0, false));
        QVERIFY(live.connect());

        QVERIFY(live.passAt(after(1800)));
        QVERIFY(live.passAt(after(7200)));
        QCOMPARE(live.requestCount("/lots/raise"), 0);

        live.store.editSettings([](Settings& settings) { settings.autobump.enabled = true; });
        // The interval since connecting is long over, so the raise comes on this pass instead of
        // 30 minutes after switching on.
        QVERIFY(live.passAt(after(7205)));
        QVERIFY(live.requestCount("/lots/raise") > 0);

        const int raises = live.requestCount("/lots/raise");
        live.store.editSettings([](Settings& settings) { settings.autobump.enabled = false; });
        // Two whole intervals later, when a raise would be due if the setting were still on.
        QVERIFY(live.passAt(after(7205 + 3600)));
        QCOMPARE(live.requestCount("/lots/raise"), raises);
    }

    void nothingIsRaisedInDemoMode()
    {
        StoreTestLive live(withAutobump(30, 0));
        // Far beyond the 1800 s interval, so elapsed time cannot be what holds the raise back.
        live.manual.setNow(after(100000));

        // The tick is called directly because this test never connects.
        QVERIFY(live.run(live.store.autobumpTick()));

        QCOMPARE(live.server.requests().size(), 0);
        QCOMPARE(live.store.state().autoLog, withAutobump(30, 0).autoLog);
    }

    void reconnectingRestartsTheInterval()
    {
        StoreTestLive live(withAutobump(30, 0));
        QVERIFY(live.connect());
        QVERIFY(live.passAt(after(1000)));
        QVERIFY(live.connect());  // at after(1000), and a few seconds on while the budget spaces it out
        const QDateTime reconnected = live.manual.now();

        // At least 1800 s after the first connection (1000 + 800), so a raise here would mean that
        // the old interval was still running.
        QVERIFY(live.passAt(reconnected.addSecs(800)));
        QCOMPARE(live.requestCount("/lots/raise"), 0);
        QVERIFY(live.passAt(reconnected.addSecs(1800)));
        QVERIFY(live.requestCount("/lots/raise") > 0);
    }
};

QTEST_GUILESS_MAIN(TestLiveAutomation)
#include "TestLiveAutomation.moc"
