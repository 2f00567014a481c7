// The store's side of automation: the master switch and the time it counts orders from, the
// key-issuing mark, and the delivery records that are on disk before any key leaves.

#include "LockedFolder.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "model/Fmt.h"
#include "storage/Storage.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

Delivery record(const QString& orderId, const QString& state, int daysAgo)
{
    return Delivery{
        orderId, QStringLiteral("L1"), {}, QStringLiteral("n1"), state, Fmt::isoString(kNow.addDays(-daysAgo))};
}

}  // namespace

class TestAutomationActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Orders count from the moment the switch left "off"; trial to on keeps that moment.
    void theSwitchDatesWhenItLeftOff_data()
    {
        QTest::addColumn<QStringList>("steps");  // one mode a minute
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("sinceMinute");  // -1: none
        QTest::newRow("off to trial") << QStringList{"trial"} << "trial" << 0;
        QTest::newRow("trial to on keeps it") << QStringList{"trial", "on"} << "on" << 0;
        QTest::newRow("off again, then on anew") << QStringList{"on", "off", "on"} << "on" << 2;
        QTest::newRow("an unknown word is off") << QStringList{"always"} << "off" << -1;
    }
    void theSwitchDatesWhenItLeftOff()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, mode);
        QFETCH(int, sinceMinute);
        ManualClock clock(kNow);
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        for (const QString& step : steps) {
            store.setAutomationMode(step);
            clock.advance(60s);
        }
        QCOMPARE(store.state().settings.automationMode, mode);
        QCOMPARE(store.state().settings.automationSince.value_or(QString()),
                 sinceMinute < 0 ? QString() : Fmt::isoString(kNow.addSecs(60 * sinceMinute)));
    }

    void markingALotGivesItAQueueHere()
    {
        ManualClock clock(kNow);
        TemporaryDataHome home;
        AppState state = sampleState();
        state.lots.first().autoDelivery = false;
        state.stock.clear();
        StoreTestHarness store(state);
        store.setLotAutoDelivery(QStringLiteral("L1"), true);
        QVERIFY(store.state().lots.first().autoDelivery);
        QVERIFY(store.state().stock.contains(QStringLiteral("L1")));
        // Unmarking keeps the keys already there.
        store.addStockKeys(QStringLiteral("L1"), QStringLiteral("K-1"));
        store.setLotAutoDelivery(QStringLiteral("L1"), false);
        QCOMPARE(store.state().stock.value(QStringLiteral("L1")).keys, QStringList{"K-1"});
    }

    // The reservation is in the file when reserveKeys() returns, with no clock moved at all.
    void aReservationIsOnDiskAtOnce()
    {
        ManualClock clock(kNow);
        TemporaryDataHome home;
        AppState state = sampleState();
        state.stock.insert(QStringLiteral("L1"), Stock{2, {"K-1", "K-2", "K-3"}});
        StoreTestHarness store(state);
        QCOMPARE(store.reserveKeys(QStringLiteral("ORD1"), QStringLiteral("L1"), QStringLiteral("n1"), 2),
                 AppStore::Reservation::Reserved);
        const std::optional<AppState> saved = savedStateFile();
        QVERIFY(saved);
        QCOMPARE(saved->deliveries.size(), 1);
        QCOMPARE(saved->deliveries.constFirst().keys, (QStringList{"K-1", "K-2"}));
        QCOMPARE(saved->deliveries.constFirst().state, QStringLiteral("reserved"));
        QCOMPARE(saved->stock.value(QStringLiteral("L1")).keys, QStringList{"K-3"});

        // One record per order, and never more keys than wait.
        QCOMPARE(store.reserveKeys(QStringLiteral("ORD1"), QStringLiteral("L1"), QStringLiteral("n1"), 1),
                 AppStore::Reservation::Recorded);
        QCOMPARE(store.reserveKeys(QStringLiteral("ORD2"), QStringLiteral("L1"), QStringLiteral("n1"), 2),
                 AppStore::Reservation::TooFewKeys);

        store.deliverySent(QStringLiteral("ORD1"));
        QCOMPARE(store.state().deliveries.constFirst().state, QStringLiteral("sent"));
        QCOMPARE(store.state().stock.value(QStringLiteral("L1")).delivered, qint64(4));
        store.deliverySent(QStringLiteral("ORD1"));  // once only
        QCOMPARE(store.state().stock.value(QStringLiteral("L1")).delivered, qint64(4));
    }

    // A file that cannot be written takes no key: a crash then could not know they were given.
    void anUnwritableFileTakesNoKey()
    {
        ManualClock clock(kNow);
        TemporaryDataHome home;
        AppState state = sampleState();
        state.stock.insert(QStringLiteral("L1"), Stock{0, {"K-1", "K-2"}});
        StoreTestHarness store(state);
        store.persist();
        clock.advance(200ms);
        QVERIFY(savedStateFile());
        LockedFolder lock(Storage::dir());
        if (!lock.locked())
            QSKIP("this file system lets the test user change any folder");
        QCOMPARE(store.reserveKeys(QStringLiteral("ORD1"), QStringLiteral("L1"), QStringLiteral("n1"), 1),
                 AppStore::Reservation::NotSaved);
        QVERIFY(store.state().deliveries.isEmpty());
        QCOMPARE(store.state().stock.value(QStringLiteral("L1")).keys, (QStringList{"K-1", "K-2"}));
        QVERIFY(!store.recordFallback(QStringLiteral("ORD2"), QStringLiteral("L1"), QStringLiteral("n1")));
        QVERIFY(store.state().deliveries.isEmpty());
    }

    // Finished records go after 90 days; one still reserved holds its order's keys and stays.
    void recordsAreKeptNinetyDays()
    {
        ManualClock clock(kNow);
        TemporaryDataHome home;
        AppState state = sampleState();
        state.deliveries = {record("OLD-SENT", "sent", 91), record("OLD-FALLBACK", "fallback", 120),
                            record("RECENT", "sent", 89), record("OLD-RESERVED", "reserved", 200)};
        StoreTestHarness store(state);
        QVERIFY(store.recordFallback(QStringLiteral("NEW"), QStringLiteral("L1"), QStringLiteral("n1")));
        QStringList kept;
        for (const Delivery& delivery : store.state().deliveries)
            kept << delivery.orderId;
        QCOMPARE(kept, (QStringList{"RECENT", "OLD-RESERVED", "NEW"}));
    }
};

QTEST_GUILESS_MAIN(TestAutomationActions)
#include "TestAutomationActions.moc"
