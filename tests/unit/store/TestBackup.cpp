// Whole-state actions: back to the demo data, and the backup copy.

#include "FileSizeLimit.h"
#include "LockedFolder.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Builds a small state that is easy to tell apart from sampleState(): an empty state with its own
// user name and numbered chats. demoWith(2) gives the nodes demo-1 and demo-2, and demoWith(0)
// leaves the chat list empty. The chats share one lastAt, so their time gives no reason to prefer
// one over another.
AppState demoWith(int dialogs)
{
    AppState state = AppState::empty();
    state.account.username = QStringLiteral("demo-seller");
    for (int i = 0; i < dialogs; ++i) {
        Chat chat;
        chat.node = QStringLiteral("demo-%1").arg(i + 1);
        chat.name = chat.node;
        chat.lastAt = QStringLiteral("2026-02-01T10:00:00Z");
        state.chats.append(chat);
    }
    return state;
}

// A file that cannot be opened and a file with nothing in it both come back as an empty array. A
// test that checks for the absence of some text must therefore first check that the result is not
// empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, one run per row, so the two must be renamed together. Tests with a store declare the
// clock, then the data home, then the store; locals are destroyed in reverse, so the store goes
// while its clock and folder still exist. File dialogs and demo data are replaced by lambdas
// handed to the store, and time passes for its delayed saves when a test calls advance().
class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resetDemo_data()
    {
        QTest::addColumn<int>("demoDialogs");
        QTest::addColumn<bool>("connected");
        QTest::newRow("first demo dialog opens") << 2 << false;
        // With no chats there is nothing to select, so the selection has to become empty and not
        // keep a node of the replaced state.
        QTest::newRow("demo without dialogs opens none") << 0 << false;
        // The demo's lots and dialogs must never reach the marketplace: the session ends with the reset.
        QTest::newRow("while connected: the session ends") << 2 << true;
    }
    void resetDemo()
    {
        QFETCH(int, demoDialogs);
        QFETCH(bool, connected);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        const AppState demo = demoWith(demoDialogs);
        // The source hands over encoded bytes, not a state, so the reset has to decode them. The
        // comparison with demo below therefore also covers the trip through encode() and back.
        store.setDemoSource([demo] { return std::optional<QByteArray>(demo.encode()); });
        // Puts the store in a live, logged-in state first, so that the demo mode and idle login
        // expected at the end are the result of the reset and not just the starting values.
        if (connected) {
            store.goLive(QStringLiteral("seller"));
            store.setLoginState(LoginState::ok(QStringLiteral("seller · ID 1 · 0 ₽")));
        }

        store.resetDemo();

        QCOMPARE(store.state(), demo);
        QCOMPARE(store.selectedChat(),
                 demoDialogs ? std::optional<QString>(QStringLiteral("demo-1")) : std::optional<QString>());
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Демо-данные сброшены")));
        QCOMPARE(store.toastIcon(), QStringLiteral("arrow.counterclockwise"));
        QCOMPARE(store.toastTint(), QStringLiteral("blue"));
        QCOMPARE(store.liveMode(), LiveMode::demo());
        QCOMPARE(store.loginState(), LoginState::idle());
        // The save is delayed, so the file is read after the clock has been moved on by hand;
        // without this step the new state would not be there yet.
        clock.advance(150ms);
        QCOMPARE(*savedStateFile(), demo);
    }

    void resetDemoWithoutUsableData_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("demoBytes");
        QTest::newRow("no demo data anywhere") << std::optional<QByteArray>();
        // This is valid JSON but lacks the rest of a state, so it gets past the parser and fails
        // in decoding. The next row already fails as JSON.
        QTest::newRow("demo data that does not decode") << std::optional<QByteArray>(QByteArray("{\"version\":1}"));
        QTest::newRow("not JSON at all") << std::optional<QByteArray>(QByteArray("\xff\xfe garbage"));
    }
    void resetDemoWithoutUsableData()
    {
        QFETCH(std::optional<QByteArray>, demoBytes);
        ManualClock clock;
        TemporaryDataHome home;
        const AppState before = sampleState();
        StoreTestHarness store(before);
        store.setDemoSource([demoBytes] { return demoBytes; });
        // Attached after the store has been built and given its source, so the count covers what
        // resetDemo() and the wait after it emit.
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.resetDemo();
        // Longer than the 150 ms after which other tests find the file written. A missing file
        // below then means that no save was scheduled, not that one is still waiting.
        clock.advance(200ms);

        QCOMPARE(store.state(), before);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.toast());
        QVERIFY(!QFile::exists(home.stateFile()));
    }

    // No demo source is set here, so the store falls back on its default one. Starting from an
    // empty state means that chats can come from nowhere else. The checks ask for some chats and
    // the first one selected, not for exact content, so the demo data can be edited without
    // touching this test.
    void resetDemoFromTheShippedFile()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(AppState::empty());

        store.resetDemo();

        QVERIFY(!store.state().chats.isEmpty());
        QCOMPARE(store.selectedChat(), std::optional<QString>(store.state().chats.constFirst().node));
    }

    void resetKeepsTheStateItReplaces()
    {
        // The time is fixed because it becomes part of the kept copy's name: 14:05:09 UTC on 1
        // March 2026 gives 20260301T140509Z.
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC));
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        store.setDemoSource([] { return std::optional<QByteArray>(demoWith(1).encode()); });
        // A change whose save is still pending is part of what the seller had.
        store.editSettings([](Settings& settings) { settings.accent = QStringLiteral("rose"); });
        // Taken after the edit, so it holds the new accent although the clock has not moved and
        // the edit is not saved yet. A copy made from an older file on disk would not match it.
        const AppState before = store.state();

        store.resetDemo();

        const QString kept = home.stateFile() + QStringLiteral(".before-reset-20260301T140509Z");
        QVERIFY(QFile::exists(kept));
        // Read before the clock moves: the copy has to be complete when resetDemo() returns, while
        // the demo state itself may wait for the delayed save.
        QCOMPARE(*AppState::decode(readFile(kept)), before);
        clock.advance(150ms);
        QCOMPARE(*savedStateFile(), demoWith(1));
    }

    void resetRefusedWhenTheOldStateCannotBeKept()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        store.setDemoSource([] { return std::optional<QByteArray>(demoWith(1).encode()); });
        // Has to come before the folder is locked, since a save could not be written afterwards.
        // It also leaves no pending change that could fail for a reason of its own.
        QVERIFY(store.flushPendingSave());
        const LockedFolder locked(QFileInfo(home.stateFile()).absolutePath());
        // Where permissions do not stop the user, as with root, the copy would succeed and the
        // refusal could not be provoked, so the test is skipped and not failed.
        if (!locked.locked())
            QSKIP("the folder cannot be made read-only here");

        store.resetDemo();

        // The demo source is valid here, so the failed copy is the one thing that can stop the
        // reset. The state must be untouched, because replacing it would lose data that has no
        // copy.
        QCOMPARE(store.state(), sampleState());
        QCOMPARE(store.toast(), std::optional<QString>(
                                    QStringLiteral("Не удалось сохранить копию текущих данных — ничего не изменено")));
        QCOMPARE(store.toastTint(), QStringLiteral("red"));
    }

    // Goes the whole way round: export the state, replace it with demo data, read the export back
    // and import it. The import must restore the exported state and also keep a copy of the demo
    // state that it replaces.
    void importRoundTrip()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC));
        TemporaryDataHome home;
        QTemporaryDir target;
        AppState state = sampleState();
        // An export leaves the bot token out. With a token set, the restored state would differ
        // from the original and the comparison of whole states below would fail.
        state.settings.notifications_channel.telegram.clear();
        StoreTestHarness store(state);
        store.setSavePathChooser([&](const QString& name) { return target.filePath(name); });
        // Must be the name that exportState() suggests, since the save chooser above puts the file
        // under that name in the same folder.
        store.setOpenPathChooser([&] { return target.filePath(QStringLiteral("tarvello-backup.json")); });
        store.exportState();
        store.setDemoSource([] { return std::optional<QByteArray>(demoWith(2).encode()); });
        store.resetDemo();
        // Lets the pending save of the demo state finish, and moves the time from 14:05:09 to
        // 14:05:11, which is the stamp expected in the name of the before-import copy.
        clock.advance(2s);
        const AppState replaced = store.state();

        const std::optional<AppState> backup = store.readBackup();
        QVERIFY(backup);
        store.importState(*backup);

        QCOMPARE(store.state(), state);
        // The reset had moved the selection to a demo chat. That node does not exist in the
        // restored state, so the import has to choose again.
        QCOMPARE(store.selectedChat(), std::optional<QString>(QStringLiteral("n1")));
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Данные восстановлены из резервной копии")));
        const QString kept = home.stateFile() + QStringLiteral(".before-import-20260301T140511Z");
        QCOMPARE(*AppState::decode(readFile(kept)), replaced);
        clock.advance(150ms);
        QCOMPARE(*savedStateFile(), state);
    }

    // A backup from before some keys went out must not hand them out again.
    void importKeepsKeysGiven_data()
    {
        QTest::addColumn<qint64>("backupAccount");
        QTest::addColumn<bool>("backupHasTheRecord");  // the copy's own "reserved" record of the order
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QString>("recordState");  // the order's record after the import; empty: none
        // KEY-1 went out with ORD1 after the backup was made. The backup's queue of KEY-1, KEY-2,
        // KEY-3 therefore shrinks to KEY-2, KEY-3, and the "sent" record is carried over from the
        // current state.
        QTest::newRow("the same shop") << qint64(7) << false << QStringList{"KEY-2", "KEY-3"} << "sent";
        QTest::newRow("the copy's older record gives way")
            << qint64(7) << true << QStringList{"KEY-2", "KEY-3"} << "sent";
        // Account 8 is not the current account 7, so nothing is carried over: the backup's three
        // keys stay as they are and ORD1 has no record.
        QTest::newRow("another account is its own")
            << qint64(8) << false << QStringList{"KEY-1", "KEY-2", "KEY-3"} << "";
    }
    void importKeepsKeysGiven()
    {
        QFETCH(qint64, backupAccount);
        QFETCH(bool, backupHasTheRecord);
        QFETCH(QStringList, queue);
        QFETCH(QString, recordState);
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC));
        TemporaryDataHome home;
        const Delivery given{QStringLiteral("ORD1"), QStringLiteral("L1"),   {QStringLiteral("KEY-1")},
                             QStringLiteral("n1"),   QStringLiteral("sent"), QStringLiteral("2026-03-01T14:00:00Z")};
        AppState current = sampleState();
        current.mode = QStringLiteral("live");
        current.account.id = 7;
        current.stock[QStringLiteral("L1")].keys = {QStringLiteral("KEY-2"), QStringLiteral("KEY-3")};
        current.deliveries = {given};
        // Starts as a copy of the current state, so the two differ just in what is changed below:
        // the account, the queue and the records.
        AppState backup = current;
        backup.account.id = backupAccount;
        backup.stock[QStringLiteral("L1")].keys = {QStringLiteral("KEY-1"), QStringLiteral("KEY-2"),
                                                   QStringLiteral("KEY-3")};
        const Delivery other{QStringLiteral("ORD0"), QStringLiteral("L1"),   {QStringLiteral("KEY-0")},
                             QStringLiteral("n1"),   QStringLiteral("sent"), QStringLiteral("2026-02-01T10:00:00Z")};
        // Replaces the list copied from the current state, which already held the "sent" record of
        // ORD1. Left in, that record would make the test pass even if the import carried nothing
        // over.
        backup.deliveries = {other};
        if (backupHasTheRecord)
            backup.deliveries.append(
                Delivery{given.orderId, given.lotId, given.keys, given.node, QStringLiteral("reserved"), given.at});

        StoreTestHarness store(current);
        store.importState(backup);

        QCOMPARE(store.state().stock.value(QStringLiteral("L1")).keys, queue);
        QString state;
        // Counted as well as read: with two records for ORD1 the loop would keep the state of the
        // last one, and a duplicate could go unnoticed.
        int records = 0;
        for (const Delivery& delivery : store.state().deliveries)
            if (delivery.orderId == given.orderId) {
                state = delivery.state;
                ++records;
            }
        QCOMPARE(state, recordState);
        QCOMPARE(records, recordState.isEmpty() ? 0 : 1);
        // The copy's records of other orders come back with it.
        QVERIFY(store.state().deliveries.contains(other));
    }

    void importRefusesWhatIsNoBackup_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at the path
        QTest::addColumn<QString>("told");      // a part of the message
        QTest::newRow("no such file") << QByteArray() << "Не удалось открыть «copy.json»";
        QTest::newRow("not JSON") << QByteArray("\xff\xfe garbage") << "не резервная копия Tarvello";
        // The message has to name the path of the missing key, so that the user learns more than
        // that the file is bad.
        QTest::newRow("a key missing") << editJson(sampleState().encode(), QStringLiteral("lots[0].price"),
                                                   QJsonValue(), true)
                                       << "lots[0].price";
        QTest::newRow("a value of the wrong type")
            << editJson(sampleState().encode(), QStringLiteral("chats[0].unread"), QJsonValue("3")) << "unread";
    }
    void importRefusesWhatIsNoBackup()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        ManualClock clock;
        TemporaryDataHome home;
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("copy.json"));
        // For the row without bytes no file is made, so opening it fails. Otherwise the QFile is
        // closed at the end of this block, which puts its bytes on disk before readBackup() looks
        // for them.
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        StoreTestHarness store(sampleState());
        store.setOpenPathChooser([&] { return path; });
        QSignalSpy changed(&store, &AppStore::stateChanged);

        QVERIFY(!store.readBackup());
        clock.advance(200ms);

        QVERIFY2(store.toast().value_or(QString()).contains(told), qPrintable(store.toast().value_or(QString())));
        QCOMPARE(store.toastTint(), QStringLiteral("red"));
        QCOMPARE(changed.count(), 0);
        // Neither a state file nor a before-import copy may appear: a refused backup changes
        // nothing, so there is nothing to save or keep. A folder that does not exist gives the
        // same empty list.
        QCOMPARE(QDir(home.path() + QStringLiteral("/Tarvello")).entryList(QDir::Files), QStringList());
    }

    void importCancelledSaysNothing()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        QVERIFY(!store.readBackup());  // no chooser
        // An empty path stands for a dialog closed without a choice. It has to end as quietly as
        // having no chooser, unlike a path that cannot be opened, which gives a red message.
        store.setOpenPathChooser([] { return QString(); });
        QVERIFY(!store.readBackup());
        QVERIFY(!store.toast());
    }

    void ordersTable_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("row");
        // The last three fields are price, fee and what is left: 1190 - 119 = 1071. Whole amounts
        // are written without decimals.
        QTest::newRow("plain") << "Аркана"
                               << "иван" << 1190.0
                               << "AB12;2026-03-01T10:30:00Z;Аркана;Dota 2;иван;Оплачен;1190;119;1071";
        // The fee is 99.5 / 10 = 9.95 and the rest 89.55. An amount with kopecks gets two
        // decimals, so 99.5 becomes 99,50.
        QTest::newRow("kopecks with a decimal comma")
            << "Аркана"
            << "иван" << 99.5 << "AB12;2026-03-01T10:30:00Z;Аркана;Dota 2;иван;Оплачен;99,50;9,95;89,55";
        // The semicolon separates the fields, so a title holding one has to be wrapped in quotes,
        // and the quotes inside it are doubled.
        QTest::newRow("separator and quotes are quoted")
            << "Ключ; \"Премиум\""
            << "иван" << 10.0 << "AB12;2026-03-01T10:30:00Z;\"Ключ; \"\"Премиум\"\"\";Dota 2;иван;Оплачен;10;1;9";
        // A buyer's name is the marketplace's text: a spreadsheet must not run it as a formula.
        QTest::newRow("formula-looking text made plain")
            << "=HYPERLINK(\"x\")"
            << "+7 999" << 10.0 << "AB12;2026-03-01T10:30:00Z;\"'=HYPERLINK(\"\"x\"\")\";Dota 2;'+7 999;Оплачен;10;1;9";
        // The break stays in the field as a bare \n inside quotes, while rows end with \r\n.
        QTest::newRow("line break inside a title")
            << "две\nстроки"
            << "иван" << 10.0 << "AB12;2026-03-01T10:30:00Z;\"две\nстроки\";Dota 2;иван;Оплачен;10;1;9";
    }
    void ordersTable()
    {
        QFETCH(QString, title);
        QFETCH(QString, buyer);
        QFETCH(double, price);
        QFETCH(QString, row);
        // The game and the status in the expected rows, "Dota 2" and "Оплачен", come from this
        // sample order; the fields set below supply the rest.
        Order order = sampleState().orders.constFirst();
        order.id = QStringLiteral("AB12");
        order.title = title;
        order.buyer = buyer;
        order.price = price;
        order.fee = price / 10;
        // The offset and the fraction are deliberate: 13:30:00.250 at +03:00 has to come out as
        // 10:30:00Z, converted to UTC and cut to whole seconds.
        order.createdAt = QStringLiteral("2026-03-01T13:30:00.250+03:00");

        const QByteArray csv = AppStore::ordersCsv({order});

        // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding; without it Cyrillic text may be shown garbled. They are cut off before the
        // text is compared.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(csv.mid(3));
        QCOMPARE(text, QStringLiteral("Заказ;Дата;Лот;Игра;Покупатель;Статус;Цена;Комиссия;К получению\r\n") + row +
                           QStringLiteral("\r\n"));
    }

    void exportOrdersWritesTheFilteredList()
    {
        ManualClock clock;
        TemporaryDataHome home;
        QTemporaryDir target;
        AppState state = sampleState();
        // A copy of a sample order with its own id and a completed status. It is the one order
        // expected to pass the Done filter, so a second completed order in the sample state would
        // break the comparison and the count below.
        Order done = state.orders.constFirst();
        done.id = QStringLiteral("DONE1");
        done.status = QStringLiteral("completed");
        state.orders.append(done);
        StoreTestHarness store(state);
        QString suggested;
        store.setSavePathChooser([&](const QString& name) {
            suggested = name;
            return target.filePath(name);
        });
        store.setOrderFilter(OrderFilter::Done);

        store.exportOrdersCsv();

        QCOMPARE(suggested, QStringLiteral("tarvello-orders.csv"));
        const QByteArray written = readFile(target.filePath(suggested));
        QCOMPARE(written, AppStore::ordersCsv({done}));
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Сохранено в CSV: 1 сделка")));
    }

    void exportWritesCompactState()
    {
        ManualClock clock;
        TemporaryDataHome home;
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("backup.json"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));  // a longer file is replaced, not overwritten in part
        old.close();
        StoreTestHarness store(sampleState());
        QString suggested;
        store.setSavePathChooser([&](const QString& name) {
            suggested = name;
            return path;
        });

        store.exportState();

        QCOMPARE(suggested, QStringLiteral("tarvello-backup.json"));
        const QByteArray written = readFile(path);
        QCOMPARE(written, store.state().encode());
        // JSON escapes line breaks inside strings, so a raw one could come only from indented
        // output.
        QVERIFY(!written.contains('\n'));
        QCOMPARE(*AppState::decode(written), store.state());
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Резервная копия сохранена")));
        QCOMPARE(store.toastIcon(), QStringLiteral("square.and.arrow.up"));
        QCOMPARE(store.toastTint(), QStringLiteral("blue"));
        // It holds buyer chats and the keys being sold: the owner's only.
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits that st_mode also holds. The old file was created with
        // default permissions, so this also shows that replacing a file does not take over its
        // wider access.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void failedExportKeepsTheEarlierBackupAndSaysSo_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("folder that does not exist") << 0;
        QTest::newRow("a directory in place of the file") << 1;
        QTest::newRow("disk full over an earlier backup") << 2;
    }
    void failedExportKeepsTheEarlierBackupAndSaysSo()
    {
        QFETCH(int, how);
        ManualClock clock;
        TemporaryDataHome home;
        QTemporaryDir target;
        const QString earlier = target.filePath(QStringLiteral("tarvello-backup.json"));
        // A valid state, but not the one being exported, so a replaced or partly written file
        // would show in the comparison at the end.
        const QByteArray earlierBytes = AppState::empty().encode();
        QString path = target.filePath("missing/backup.json");
        // The target is then the folder itself, which exists but cannot be replaced by a file.
        if (how == 1)
            path = target.path();
        if (how == 2) {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlierBytes);
            file.close();
            path = earlier;
        }
        StoreTestHarness store(sampleState());
        store.setSavePathChooser([&](const QString&) { return path; });

        {
            // A full disk: no file of this process may grow beyond a few bytes while it writes.
            const FileSizeLimit full(how == 2 ? 64 : RLIM_INFINITY);
            // Runs in a block of its own so that the size limit, which holds for the whole
            // process, ends before the checks. The other rows pass RLIM_INFINITY, which means no
            // limit.
            store.exportState();
        }

        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Резервная копия не сохранена")));
        QCOMPARE(store.toastTint(), QStringLiteral("red"));
        // Hidden entries are listed too, so a temporary file left behind by the failed write would
        // be found. In the first row this also shows that the missing folder was not created.
        const QStringList left = QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, how == 2 ? QStringList{"tarvello-backup.json"} : QStringList());
        if (how == 2)
            QCOMPARE(readFile(earlier), earlierBytes);
    }

    void exportWithoutWriting_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("no chooser set") << 0;
        QTest::newRow("user cancelled") << 1;
    }
    // Both ways of having no path end without a message, since a cancelled export is not an error.
    void exportWithoutWriting()
    {
        QFETCH(int, how);
        ManualClock clock;
        TemporaryDataHome home;
        QTemporaryDir target;
        StoreTestHarness store(sampleState());
        if (how == 1)
            store.setSavePathChooser([](const QString&) { return QString(); });

        store.exportState();

        QVERIFY(!store.toast());
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void exportLeavesTheBotTokenOut()
    {
        ManualClock clock;
        TemporaryDataHome home;
        QTemporaryDir target;
        AppState state = sampleState();
        state.settings.notifications_channel.telegram = QStringLiteral("123456:SECRET-TOKEN");
        StoreTestHarness store(state);
        store.setSavePathChooser([&](const QString& name) { return target.filePath(name); });

        store.exportState();

        const QByteArray written = readFile(target.filePath(QStringLiteral("tarvello-backup.json")));
        // Needed because readFile() gives an empty array for a missing file, and the next check
        // would then pass without any export.
        QVERIFY(!written.isEmpty());
        // Searches the raw bytes, so the token would be found under whatever key it was written.
        // The line after it shows that the copy still decodes, with that field empty.
        QVERIFY(!written.contains("SECRET-TOKEN"));
        QCOMPARE(AppState::decode(written)->settings.notifications_channel.telegram, QString());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in a .cpp file, and its generated code has to see that
// definition.
QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
