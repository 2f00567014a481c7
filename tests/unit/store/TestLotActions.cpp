// The lot actions in demo mode: rounding and clamping, bulk prices, raising, key queues.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace std::chrono_literals;

namespace {

// Drives the store's lot actions without a network: switching, pricing, setting quantities,
// raising, and filling or trimming key queues. The tests start from the four lots of lotState,
// call an action on a StoreTestHarness, then compare the state in memory, the toast and, in most
// cases, the saved file. The clock is manual, so a test must advance it before it looks for a
// saved file or relies on none having been written. Actions that change nothing are checked for
// leaving no file behind, and several of them for sending no stateChanged signal.
Lot lot(const QString& id, const QString& game, double price, bool active = true)
{
    Lot l;
    l.id = id;
    l.game = game;
    l.title = QStringLiteral("Лот ") + id;
    l.price = price;
    l.amount = 5;
    l.active = active;
    // Must differ from kNow: the raise tests tell a raised lot by its time being equal to kNow.
    l.raisedAt = QStringLiteral("2026-02-01T10:00:00Z");
    return l;
}

// Tests find these lots by position: a is 0, b is 1, c is 2, d is 3. Only b is inactive, and only
// c belongs to another game, so reordering or changing them breaks the expected lists below.
AppState lotState()
{
    AppState state = AppState::empty();
    state.lots = {lot("a", "Dota 2", 95), lot("b", "Dota 2", 200, false), lot("c", "CS2", 10),
                  lot("d", "Dota 2", 1000)};
    // An old stamp that raising a single game must leave alone and raising everything must
    // replace.
    state.settings.autobump.lastRunAt = QStringLiteral("2026-01-01T00:00:00Z");
    return state;
}

// The manual clock's reading before any advance. The raise tests act before they move the clock,
// so stamps made by the action equal this text.
const QString kNow = QStringLiteral("2026-03-01T12:00:00Z");

// A failed QCOMPARE by default returns from this helper only: the test is marked as failed, but
// the caller goes on with its next line.
void compareToast(const AppStore& store, const QString& text, const QString& icon, const QString& tint)
{
    QCOMPARE(store.toast(), std::optional<QString>(text));
    QCOMPARE(store.toastIcon(), icon);
    QCOMPARE(store.toastTint(), tint);
}

}  // namespace

class TestLotActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toggleLot_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("activeAfter");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tint");
        QTest::newRow("switch off") << "a" << false << "Лот a: выключен"
                                    << "pause.circle.fill"
                                    << "textSecondary";
        QTest::newRow("switch on") << "b" << true << "Лот b: включён"
                                   << "checkmark.circle.fill"
                                   << "green";
    }
    void toggleLot()
    {
        QFETCH(QString, id);
        QFETCH(bool, activeAfter);
        QFETCH(QString, toast);
        QFETCH(QString, icon);
        QFETCH(QString, tint);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.toggleLot(id);

        // Covers just the two identifiers in the table; a row for another lot needs this mapping
        // extended.
        const qsizetype index = id == u"a" ? 0 : 1;
        QCOMPARE(store.state().lots.at(index).active, activeAfter);
        compareToast(store, toast, icon, tint);
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->lots.at(index).active, activeAfter);
    }

    void unknownLotChangesNothing()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());
        // Created after the store, so it counts signals from the calls below and not from
        // construction.
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.toggleLot(QStringLiteral("zz"));
        store.setPrice(QStringLiteral("zz"), 5);
        store.setAmount(QStringLiteral("zz"), 5);
        // Longer than the 150 ms after which other tests find the file, so a write wrongly
        // scheduled would have happened by now.
        clock.advance(200ms);

        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.toast());
        QVERIFY(!QFile::exists(home.stateFile()));
    }

    void setPrice_data()
    {
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("stored");
        // Rounding comes first and gives 0, which is then lifted to the lowest price, 1.
        QTest::newRow("below one half: one") << 0.4 << 1.0;
        // Rounding to the nearest even number would give 2 here.
        QTest::newRow("half rounds away from zero") << 2.5 << 3.0;
        QTest::newRow("just below half") << 2.49 << 2.0;
        QTest::newRow("negative: one") << -7.0 << 1.0;
        QTest::newRow("zero: one") << 0.0 << 1.0;
        QTest::newRow("whole stays") << 1499.0 << 1499.0;
        // A double holds 100000.5 exactly, so this is a true half and not an approximation of one.
        QTest::newRow("large half") << 100000.5 << 100001.0;
    }
    void setPrice()
    {
        QFETCH(double, input);
        QFETCH(double, stored);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.setPrice(QStringLiteral("c"), input);

        QCOMPARE(store.state().lots.at(2).price, stored);
        QVERIFY(!store.toast());  // demo mode says nothing about a price
        // Wait well past the save delay, so that a toast shown late would be caught too.
        clock.advance(2s);
        QVERIFY(!store.toast());
        QCOMPARE(savedStateFile()->lots.at(2).price, stored);
    }

    void setPriceIgnoresNonNumbers_data()
    {
        QTest::addColumn<double>("input");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        // Infinity is not clamped like an ordinary number out of range; the call is dropped and
        // lot c keeps its price of 10.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    void setPriceIgnoresNonNumbers()
    {
        // Such a price could not be written to the state file, which would then fail to load.
        QFETCH(double, input);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.setPrice(QStringLiteral("c"), input);

        QCOMPARE(store.state().lots.at(2).price, 10.0);
    }

    void setAmount_data()
    {
        QTest::addColumn<qint64>("input");
        QTest::addColumn<qint64>("stored");
        // The lower bound is 0 here, while a price stops at 1: a lot may run out but may not be
        // free.
        QTest::newRow("negative: zero") << qint64(-3) << qint64(0);
        QTest::newRow("zero") << qint64(0) << qint64(0);
        QTest::newRow("positive") << qint64(42) << qint64(42);
    }
    void setAmount()
    {
        QFETCH(qint64, input);
        QFETCH(qint64, stored);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.setAmount(QStringLiteral("a"), input);

        QCOMPARE(store.state().lots.at(0).amount, stored);
        QVERIFY(!store.toast());
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->lots.at(0).amount, stored);
    }

    void bulkPrice_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QList<double>>("prices");  // a, b (inactive), c, d
        QTest::addColumn<QString>("toast");
        // 95 becomes 104.5 and is stored as 105, 10 becomes 11 and 1000 becomes 1100. The inactive
        // lot b stays at 200 in every row.
        QTest::newRow("+10: 104.5 rounds up")
            << 10.0 << QList<double>{105, 200, 11, 1100} << "Цены активных лотов изменены на 10%";
        // Every product is 0 and is lifted to 1. The toast's minus is U+2212, not the ASCII
        // hyphen.
        QTest::newRow("-100: one rouble each")
            << -100.0 << QList<double>{1, 200, 1, 1} << "Цены активных лотов изменены на \u2212100%";
        // The fraction is dropped in the toast alone. Prices use the full 7.9: 95 * 1.079 =
        // 102.505, stored as 103, where 7% would give 101.65 and so 102.
        QTest::newRow("fraction dropped toward zero")
            << 7.9 << QList<double>{103, 200, 11, 1079} << "Цены активных лотов изменены на 7%";
        // Again the full percentage counts: 95 * 0.921 = 87.495, stored as 87, while -7% would
        // give 88.35 and so 88.
        QTest::newRow("negative fraction toward zero")
            << -7.9 << QList<double>{87, 200, 9, 921} << "Цены активных лотов изменены на \u22127%";
        // Prices still move although the toast says 0%: 1000 becomes 995, while 94.525 and 9.95
        // round back to 95 and 10.
        QTest::newRow("small negative shows 0, not -0")
            << -0.5 << QList<double>{95, 200, 10, 995} << "Цены активных лотов изменены на 0%";
    }
    void bulkPrice()
    {
        QFETCH(double, percent);
        QFETCH(QList<double>, prices);
        QFETCH(QString, toast);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.bulkPrice(percent);

        QList<double> actual;
        for (const Lot& l : store.state().lots)
            actual.append(l.price);
        QCOMPARE(actual, prices);
        compareToast(store, toast, QStringLiteral("percent"), QStringLiteral("amber"));
        clock.advance(150ms);
        // Lot d is the one to check in the file because its price changes in every row, even at
        // -0.5%.
        QCOMPARE(savedStateFile()->lots.at(3).price, prices.at(3));
    }

    void raiseGame_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QList<bool>>("raised");  // a, b, c, d
        QTest::addColumn<QString>("lots");        // the count with its noun's form
        // Lot b is of this game too but inactive, so a and d are raised and the count is 2.
        QTest::newRow("active lots of the game only") << "Dota 2" << QList<bool>{true, false, false, true} << "2 лота";
        // The comparison is case-sensitive, so no lot matches, yet the action still reports a
        // count of zero.
        QTest::newRow("exact game text") << "dota 2" << QList<bool>{false, false, false, false} << "0 лотов";
        QTest::newRow("game without lots still logs") << "Rust" << QList<bool>{false, false, false, false} << "0 лотов";
    }
    void raiseGame()
    {
        QFETCH(QString, game);
        QFETCH(QList<bool>, raised);
        QFETCH(QString, lots);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.raise(game);

        for (int i = 0; i < raised.size(); ++i)
            QCOMPARE(store.state().lots.at(i).raisedAt == kNow, raised.at(i));
        // New log entries go to the front, so the latest one is read first.
        const LogEntry entry = store.state().autoLog.constFirst();
        QCOMPARE(entry.at, kNow);
        QCOMPARE(entry.kind, QStringLiteral("raise"));
        QCOMPARE(entry.text, QStringLiteral("Поднято %1 в разделе %2").arg(lots, game));
        compareToast(store, game + QStringLiteral(": поднято ") + lots, QStringLiteral("arrow.up.circle.fill"),
                     QStringLiteral("green"));
        // Raising one game by hand does not count as a run of the automatic raise, so its stamp
        // stays as seeded.
        QCOMPARE(store.state().settings.autobump.lastRunAt, std::optional<QString>("2026-01-01T00:00:00Z"));
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->autoLog.constFirst(), entry);
    }

    void raiseAll_data()
    {
        QTest::addColumn<bool>("anyActive");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lots");
        QTest::newRow("every active lot") << true << 3 << "3 лота";
        QTest::newRow("no active lots still logs and stamps") << false << 0 << "0 лотов";
    }
    void raiseAll()
    {
        QFETCH(bool, anyActive);
        QFETCH(int, count);
        QFETCH(QString, lots);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = lotState();
        // Seeded so that the size and first-entry checks below show the new entry put in front and
        // the old one not overwritten.
        state.autoLog = {LogEntry{QStringLiteral("2026-01-01T00:00:00Z"), QStringLiteral("raise"), "old"}};
        // Read from the marketplace, whose profile page gives no raise time.
        for (Lot& l : state.lots)
            l.raisedUnknown = true;
        // With every lot switched off nothing can be raised, but the log entry, the stamp and the
        // toast are still expected.
        if (!anyActive)
            for (Lot& l : state.lots)
                l.active = false;
        StoreTestHarness store(state);

        store.raiseAll();

        for (const Lot& l : store.state().lots) {
            // Holds in both directions: active lots carry the new time, and inactive ones keep
            // their old one.
            QCOMPARE(l.raisedAt == kNow, l.active);
            QCOMPARE(l.raisedUnknown, !l.active);  // a raised lot's time is known now
        }
        QCOMPARE(store.state().autoLog.size(), 2);
        QCOMPARE(store.state().autoLog.constFirst(),
                 (LogEntry{kNow, QStringLiteral("raise"), QStringLiteral("Поднято %1 вручную").arg(lots)}));
        QCOMPARE(store.state().settings.autobump.lastRunAt, std::optional<QString>(kNow));
        // This toast puts the number after a colon, so it needs no noun form, unlike the log text
        // with "3 лота" or "0 лотов".
        compareToast(store, QStringLiteral("Поднято лотов: %1").arg(count), QStringLiteral("arrow.up.circle.fill"),
                     QStringLiteral("green"));
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->settings.autobump.lastRunAt, std::optional<QString>(kNow));
    }

    void addStockKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("added");
        // Counted per line after trimming. With "X" queued, the text "X, Y, Y, X with spaces" adds
        // one Y and counts three repeats: both X lines and the second Y.
        QTest::addColumn<int>("repeated");  // keys of the text that were queued already or typed twice
        // A CR LF pair is one line break, and lines that are empty after trimming are skipped
        // without being counted as repeats.
        QTest::newRow("windows line ends and blank lines") << "AAA-1\r\n\r\nBBB-2\r\n  \r\nCCC-3\r\n"
                                                           << QStringList{"AAA-1", "BBB-2", "CCC-3"} << 0;
        QTest::newRow("old mac line ends") << "k1\rk2" << QStringList{"k1", "k2"} << 0;
        // U+2028, U+2029, U+0085, vertical tab and form feed all end a key, just as a newline
        // does.
        QTest::newRow("unicode separators")
            << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff") << QStringList{"a", "b", "c", "d", "e", "f"} << 0;
        QTest::newRow("tabs and spaces trimmed, inner spaces kept")
            << "\t\tKEY ONE  \n \tKEY\tTWO\t" << QStringList{"KEY ONE", "KEY\tTWO"} << 0;
        // A key sold twice reaches two buyers: the queued "X" and the repeated one are refused.
        QTest::newRow("repeats refused") << "X\nY\nY\n X " << QStringList{"Y"} << 3;
        // Only spaces and tabs are trimmed in these rows; a no-break space at either end stays,
        // since dropping it would change the key that is delivered.
        QTest::newRow("other white space is part of the key")
            << QStringLiteral("\u00A0K\u00A0") << QStringList{QStringLiteral("\u00A0K\u00A0")} << 0;
    }
    void addStockKeys()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, added);
        QFETCH(int, repeated);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = lotState();
        // The delivered count of 4 must survive, which shows that keys are added to the existing
        // record and not to a new one.
        state.stock.insert(QStringLiteral("a"), Stock{4, {QStringLiteral("X")}});
        StoreTestHarness store(state);

        store.addStockKeys(QStringLiteral("a"), text);

        const Stock stock = store.state().stock.value(QStringLiteral("a"));
        QCOMPARE(stock.delivered, 4);
        // New keys go behind the queued ones, in the order they were typed.
        QCOMPARE(stock.keys, QStringList{QStringLiteral("X")} + added);
        QCOMPARE(store.state().lots.at(0).amount, 5);  // the quantity is the seller's to set
        compareToast(store,
                     QStringLiteral("Добавлено ключей: %1").arg(added.size()) +
                         (repeated ? QStringLiteral(" · повторы не добавлены: %1").arg(repeated) : QString()),
                     QStringLiteral("key.fill"), QStringLiteral("green"));
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->stock.value(QStringLiteral("a")), stock);
    }

    // Unlike the switch, price and quantity actions, adding keys does not need the lot to exist: a
    // queue is created under the given identifier with nothing delivered.
    void addStockKeysForUnknownLot()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(lotState());

        store.addStockKeys(QStringLiteral("no-such-lot"), QStringLiteral("K1\nK2"));

        QCOMPARE(store.state().stock.value(QStringLiteral("no-such-lot")), (Stock{0, {"K1", "K2"}}));
    }

    void addStockKeysWithNothingToAdd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << ""
                               << "";
        // Input without a single key is ignored silently; the refusal toast appears only when keys
        // were given and all of them were queued already.
        QTest::newRow("blank lines only") << " \t\r\n\n  \u2028"
                                          << "";
        QTest::newRow("only keys already queued") << "Q-1\n Q-1\n"
                                                  << "Эти ключи уже в очереди — ничего не добавлено";
    }
    void addStockKeysWithNothingToAdd()
    {
        QFETCH(QString, text);
        QFETCH(QString, toast);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = lotState();
        state.stock.insert(QStringLiteral("b"), Stock{0, {QStringLiteral("Q-1")}});
        StoreTestHarness store(state);
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.addStockKeys(QStringLiteral("b"), text);
        clock.advance(200ms);

        // A refusal toast is not a state change: it must neither send the signal nor cause a
        // write.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.state().stock, state.stock);
        // A missing toast becomes an empty string here and so matches the rows whose toast column
        // is empty.
        QCOMPARE(store.toast().value_or(QString()), toast);
        QVERIFY(!QFile::exists(home.stateFile()));
    }

    void removeStockKey_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<int>("index");
        // The keys expected in lot a's queue, also in the row that asks to remove from lot b.
        QTest::addColumn<QStringList>("left");
        // A repeated key from an older file: taking out one copy leaves the other.
        QTest::newRow("second of two copies") << "a" << 2 << QStringList{"K-1", "K-2", "K-3"};
        QTest::newRow("first") << "a" << 0 << QStringList{"K-2", "K-1", "K-3"};
        // The queue holds four keys, so 3 is the last valid index and 4 is the first one refused.
        QTest::newRow("past the end") << "a" << 4 << QStringList{"K-1", "K-2", "K-1", "K-3"};
        QTest::newRow("negative") << "a" << -1 << QStringList{"K-1", "K-2", "K-1", "K-3"};
        QTest::newRow("lot without a queue") << "b" << 0 << QStringList{"K-1", "K-2", "K-1", "K-3"};
    }
    void removeStockKey()
    {
        QFETCH(QString, lot);
        QFETCH(int, index);
        QFETCH(QStringList, left);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = lotState();
        state.stock.insert(QStringLiteral("a"), Stock{2, {"K-1", "K-2", "K-1", "K-3"}});
        StoreTestHarness store(state);

        store.removeStockKey(lot, index);

        QCOMPARE(store.state().stock.value(QStringLiteral("a")).keys, left);
        // Taking a key out by hand is not a delivery, so the count stays at 2.
        QCOMPARE(store.state().stock.value(QStringLiteral("a")).delivered, 2);
        // Asking for a lot without a queue must not create an empty one, as a lookup with
        // operator[] on a Qt map would.
        QVERIFY(!store.state().stock.contains(QStringLiteral("b")));
        clock.advance(150ms);
        // The queue starts with four keys, so three left means the row removed one; a refused
        // index keeps all four and must not write the file.
        const bool removed = left.size() == 3;
        QCOMPARE(QFile::exists(home.stateFile()), removed);
        if (removed)
            QCOMPARE(savedStateFile()->stock.value(QStringLiteral("a")).keys, left);
    }
};

QTEST_GUILESS_MAIN(TestLotActions)
#include "TestLotActions.moc"
