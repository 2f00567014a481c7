// The program kept in the tray, on an X display and a session bus of its own (with-xvfb.sh) with a
// stand-in tray host (status-notifier-watcher, a process of its own): closing the window hides it
// while the live loop goes on, the first time with a desktop notification; the tray's menu and a
// second start bring it back; "Выйти" quits with the final save; with the setting off, or without a
// tray at all, closing quits; "--background" starts in the tray and connects with the stored key.
//
// The run without a tray is a child of this executable on no session bus: the toolkit asks once a
// run whether there is a tray.

#include "FakeMarketplace.h"
#include "FakeMarketplaceSeller.h"
#include "FakeNotifications.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "StoreTestLive.h"
#include "TestPaths.h"

#include "app/BackgroundRunner.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TarvelloApp.h"
#include "app/TrayIcon.h"
#include "marketplace/FunPayLiveAPI.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(LiveMode)

namespace {

const char kChildWithoutTray[] = "--child-without-tray";
constexpr int kChildMs = 30000;
// What the event loop ends with when the test ends it, not the program.
constexpr int kStillRunning = 7;

// One run's world: virtual time, a data folder holding `settings`, the fake marketplace's seller,
// and (unless `storedKey` is false) the seller's key in the credential store.
struct Shop {
    Shop(bool runInBackground, bool connectAtStart, bool storedKey = true)
    {
        FunPayLiveAPI::shared().setOrigin(server.origin());
        // One process, many runs: each begins with an untouched request budget, which would
        // otherwise hold an earlier run's requests (and its closing) against this one.
        FunPayLiveAPI::shared().budget().reset();
        AppState state = sampleState();
        state.settings.runInBackground = runInBackground;
        state.settings.connectAtStart = connectAtStart;
        state.settings.notifications_channel.telegram.clear();
        Storage::save(state);
        if (storedKey)
            keychain.items.insert(QStringLiteral("golden_key"), seller.key);
    }

    // Lets the live loop's waits pass in virtual time until a dialog poll reaches the fake.
    bool pollReachesTheMarketplace()
    {
        const qsizetype before = server.requestsTo(QStringLiteral("/runner/")).size();
        for (int step = 0; step < 40; ++step) {
            clock.advance(5s);
            if (StoreTestLive::spinUntil([&] { return server.requestsTo(QStringLiteral("/runner/")).size() > before; },
                                         500ms))
                return true;
        }
        return false;
    }

    ManualClock clock;
    TemporaryDataHome home;
    InMemoryKeychain keychain;
    FakeMarketplace server;
    FakeMarketplaceSeller seller{server};
};

// Runs the event loop as the program does, doing `first` inside it; the status it quits with, or
// -1 when it did not quit within a while.
int execUntilQuit(const std::function<void()>& first)
{
    QTimer::singleShot(0, qApp, first);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    guard.start(15000);
    return QApplication::exec();
}

bool waitForNotice(const FakeNotifications& service, qsizetype count)
{
    return StoreTestLive::spinUntil([&] { return service.shown.size() >= count; }, 5s);
}

// Child: a start with "--background" where there is no tray, reporting what it shows, then closing
// its window; it leaves with status 0 once closing has quit.
int runWithoutTray(int argc, char** argv)
{
    QApplication app(argc, argv);
    TarvelloApp tarvello(QStringList{QStringLiteral("tarvello"), QStringLiteral("--background")});
    tarvello.launch();
    std::printf("tray=%d visible=%d minimised=%d\n", tarvello.background().tray() != nullptr,
                tarvello.window().isVisible(), tarvello.window().isMinimized());
    std::fflush(stdout);
    QTimer::singleShot(0, &tarvello.window(), &QWidget::close);
    QTimer::singleShot(kChildMs, &app, [] { QCoreApplication::exit(-1); });
    return QApplication::exec();
}

}  // namespace

class TestBackgroundTray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_watcher.start(QStringLiteral(STATUS_NOTIFIER_WATCHER), QStringList());
        QVERIFY(m_watcher.waitForReadyRead(10000));
        QCOMPARE(m_watcher.readLine().trimmed(), QByteArray("READY"));
    }

    void cleanupTestCase()
    {
        m_watcher.kill();
        m_watcher.waitForFinished();
    }

    // The tooltip: the live state and the unread count, in the number's form.
    void toolTip_data()
    {
        QTest::addColumn<LiveMode>("mode");
        QTest::addColumn<bool>("offlineLive");
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<bool>("backingOff");
        QTest::addColumn<QString>("expected");
        QTest::newRow("live, 3") << LiveMode::live("seller") << false << qint64(3) << false
                                 << "Tarvello — LIVE · 3 непрочитанных";
        QTest::newRow("live, 1") << LiveMode::live("seller") << false << qint64(1) << false
                                 << "Tarvello — LIVE · 1 непрочитанное";
        QTest::newRow("live, 21") << LiveMode::live("seller") << false << qint64(21) << false
                                  << "Tarvello — LIVE · 21 непрочитанное";
        QTest::newRow("live, none") << LiveMode::live("seller") << false << qint64(0) << false << "Tarvello — LIVE";
        QTest::newRow("demo") << LiveMode::demo() << false << qint64(7) << false << "Tarvello — демо · 7 непрочитанных";
        QTest::newRow("an earlier session's data")
            << LiveMode::demo() << true << qint64(0) << false << "Tarvello — офлайн";
        QTest::newRow("connecting") << LiveMode::connecting() << false << qint64(0) << false
                                    << "Tarvello — подключение к FunPay…";
        QTest::newRow("failed") << LiveMode::error("FunPay не узнал ключ — проверьте golden_key") << false << qint64(2)
                                << false << "Tarvello — FunPay не узнал ключ — проверьте golden_key · 2 непрочитанных";
        QTest::newRow("live, backing off") << LiveMode::live("seller") << false << qint64(2) << true
                                           << "Tarvello — LIVE, нет связи с FunPay · 2 непрочитанных";
    }
    void toolTip()
    {
        QFETCH(LiveMode, mode);
        QFETCH(bool, offlineLive);
        QFETCH(qint64, unread);
        QFETCH(bool, backingOff);
        QFETCH(QString, expected);
        QCOMPARE(TrayIcon::toolTipFor(mode, offlineLive, unread, backingOff), expected);
    }

    void closingKeepsTheProgramInTheTray()
    {
        Shop shop(true, true);
        FakeNotifications notices;
        QVERIFY(notices.registered());
        TarvelloApp app(QStringList{QStringLiteral("tarvello")});
        SingleInstance instance(SingleInstance::defaultRuntimeFolder(), Storage::stateFilePath());
        QCOMPARE(instance.claim(), SingleInstance::Claim::Primary);
        app.answerLaterStarts(instance);
        app.launch();
        MainWindow& window = app.window();
        TrayIcon* tray = app.background().tray();
        QVERIFY(tray != nullptr);
        QVERIFY(tray->isVisible());
        QVERIFY(window.isVisible());
        QStringList items;
        for (const QAction* action : tray->menu()->actions())
            items << (action->isSeparator() ? QStringLiteral("—") : action->text());
        QCOMPARE(items, (QStringList{"Открыть Tarvello", "—", "Выйти"}));

        // "Подключаться к FunPay при запуске" with the key in the secret service.
        QVERIFY(StoreTestLive::spinUntil([&] { return app.store().liveMode().isLive(); }));
        QVERIFY2(tray->toolTip().startsWith(QStringLiteral("Tarvello — LIVE")), qPrintable(tray->toolTip()));

        // "Закрыть окно" (Ctrl+W): the window goes, the program stays.
        QCOMPARE(execUntilQuit([&] {
                     window.findChild<QAction*>(QStringLiteral("closeWindowAction"))->trigger();
                     QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(kStillRunning); });
                 }),
                 kStillRunning);
        QVERIFY(!window.isVisible());
        QVERIFY(waitForNotice(notices, 1));
        QCOMPARE(notices.shown.constFirst().summary, QStringLiteral("Tarvello"));
        QCOMPARE(notices.shown.constFirst().body, BackgroundRunner::backgroundNoticeText());
        QVERIFY(shop.pollReachesTheMarketplace());

        // A second start brings the window back and leaves.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TARVELLO_BINARY), QStringList());
        QVERIFY(StoreTestLive::spinUntil([&] { return second.state() == QProcess::NotRunning; }, 20s));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY(window.isVisible());

        // Closed again: hidden without a second notice; the tray's menu opens it.
        QVERIFY(!window.close());
        QVERIFY(!window.isVisible());
        tray->openAction()->trigger();
        QVERIFY(window.isVisible());
        QTest::qWait(200);
        QCOMPARE(notices.shown.size(), 1);

        // "Выйти" ends the program, with the state written on the way.
        QVERIFY(!window.close());
        QCOMPARE(execUntilQuit([&] { tray->quitAction()->trigger(); }), 0);
        const std::optional<AppState> saved = savedStateFile();
        QVERIFY(saved);
        QCOMPARE(saved->mode, QStringLiteral("live"));
    }

    void closingQuitsWithTheSettingOff_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("the window closed") << false;
        QTest::newRow("Выйти") << true;
    }
    void closingQuitsWithTheSettingOff()
    {
        QFETCH(bool, fromMenu);
        Shop shop(false, false);
        TarvelloApp app(QStringList{QStringLiteral("tarvello")});
        app.launch();
        QVERIFY(app.background().tray() != nullptr);
        QVERIFY(!app.background().keepsRunningWhenClosed());
        MainWindow& window = app.window();
        const int status = execUntilQuit([&] {
            window.findChild<QAction*>(fromMenu ? QStringLiteral("quitAction") : QStringLiteral("closeWindowAction"))
                ->trigger();
        });
        QCOMPARE(status, 0);
        QVERIFY(!window.isVisible());
        QCOMPARE(shop.server.requestsTo(QStringLiteral("/")).size(), 0);  // nothing connects by itself
    }

    void backgroundStart_data()
    {
        QTest::addColumn<bool>("storedKey");
        QTest::newRow("a key in the secret service") << true;
        QTest::newRow("no key") << false;
    }
    void backgroundStart()
    {
        QFETCH(bool, storedKey);
        Shop shop(true, true, storedKey);
        TarvelloApp app(QStringList{QStringLiteral("tarvello"), QStringLiteral("--background")});
        app.launch();
        QVERIFY(app.background().tray() != nullptr);
        QVERIFY(app.background().tray()->isVisible());
        QVERIFY(!app.window().isVisible());
        if (storedKey) {
            QVERIFY(StoreTestLive::spinUntil([&] { return app.store().liveMode().isLive(); }));
            QCOMPARE(shop.server.requestsTo(QStringLiteral("/")).constFirst().cookie(QStringLiteral("golden_key")),
                     shop.seller.key);
            QVERIFY(shop.pollReachesTheMarketplace());
        } else {
            QVERIFY(StoreTestLive::spinUntil([&] { return app.store().toast().has_value(); }));
            QCOMPARE(*app.store().toast(), BackgroundRunner::noStoredKeyText());
            QCOMPARE(app.store().liveMode(), LiveMode::demo());
            QCOMPARE(shop.server.requestsTo(QStringLiteral("/")).size(), 0);
        }
        QVERIFY(!app.window().isVisible());
    }

    // Where the desktop shows no tray, a background start shows the window minimised and closing
    // it quits, whatever the setting says: nothing is left running out of reach.
    void withoutATray()
    {
        Shop shop(true, false);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildWithoutTray)});
        QVERIFY(child.waitForFinished(kChildMs));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
                 QStringLiteral("tray=0 visible=1 minimised=1"));
        QCOMPARE(child.exitCode(), 0);
    }

private:
    QProcess m_watcher;
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kChildWithoutTray) == 0)
        return runWithoutTray(argc, argv);
    QApplication app(argc, argv);
    TestBackgroundTray test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestBackgroundTray.moc"
