// Whole-state actions: back to the demo data, and the backup copy.

#include "FileSizeLimit.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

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

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resetDemo_data()
    {
        QTest::addColumn<int>("demoDialogs");
        QTest::addColumn<bool>("connected");
        QTest::newRow("first demo dialog opens") << 2 << false;
        QTest::newRow("demo without dialogs opens none") << 0 << false;
        QTest::newRow("while connected: mode and sign-in stay") << 2 << true;
    }
    void resetDemo()
    {
        QFETCH(int, demoDialogs);
        QFETCH(bool, connected);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        const AppState demo = demoWith(demoDialogs);
        store.setDemoSource([demo] { return std::optional<QByteArray>(demo.encode()); });
        if (connected) {
            store.goLive(QStringLiteral("seller"));
            store.setLoginState(LoginState::ok(QStringLiteral("seller · ID 1 · 0 ₽")));
        }
        const LiveMode modeBefore = store.liveMode();
        const LoginState loginBefore = store.loginState();

        store.resetDemo();

        QCOMPARE(store.state(), demo);
        QCOMPARE(store.selectedChat(),
                 demoDialogs ? std::optional<QString>(QStringLiteral("demo-1")) : std::optional<QString>());
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Демо-данные сброшены")));
        QCOMPARE(store.toastIcon(), QStringLiteral("arrow.counterclockwise"));
        QCOMPARE(store.toastTint(), QStringLiteral("blue"));
        QCOMPARE(store.liveMode(), modeBefore);
        QCOMPARE(store.loginState(), loginBefore);
        clock.advance(150ms);
        QCOMPARE(*savedStateFile(), demo);
    }

    void resetDemoWithoutUsableData_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("demoBytes");
        QTest::newRow("no demo data anywhere") << std::optional<QByteArray>();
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
        QSignalSpy changed(&store, &AppStore::stateChanged);

        store.resetDemo();
        clock.advance(200ms);

        QCOMPARE(store.state(), before);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.toast());
        QVERIFY(!QFile::exists(home.stateFile()));
    }

    void resetDemoFromTheShippedFile()
    {
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(AppState::empty());

        store.resetDemo();

        QVERIFY(!store.state().chats.isEmpty());
        QCOMPARE(store.selectedChat(), std::optional<QString>(store.state().chats.constFirst().node));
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
        QVERIFY(!written.contains('\n'));
        QCOMPARE(*AppState::decode(written), store.state());
        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Резервная копия сохранена")));
        QCOMPARE(store.toastIcon(), QStringLiteral("square.and.arrow.up"));
        QCOMPARE(store.toastTint(), QStringLiteral("blue"));
        // It holds buyer chats and the keys being sold: the owner's only.
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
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
        const QByteArray earlierBytes = AppState::empty().encode();
        QString path = target.filePath("missing/backup.json");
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
            store.exportState();
        }

        QCOMPARE(store.toast(), std::optional<QString>(QStringLiteral("Резервная копия не сохранена")));
        QCOMPARE(store.toastTint(), QStringLiteral("red"));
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
        QVERIFY(!written.isEmpty());
        QVERIFY(!written.contains("SECRET-TOKEN"));
        QCOMPARE(AppState::decode(written)->settings.notifications_channel.telegram, QString());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
