// The settings card for working without the window, on real widgets as the program builds the
// screen: the background and connect-at-start switches change and save their settings, the login
// switch writes and removes the desktop's autostart entry and shows whether it is there, and a
// folder that cannot be written is told, not passed over.

#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/Autostart.h"
#include "app/ScreenFactory.h"
#include "screens/settings/SettingsBackgroundCard.h"
#include "screens/settings/SettingsView.h"
#include "theme/MiniSwitch.h"
#include "theme/TextLabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The settings screen as the window shows it, with a config folder of its own.
struct Screen {
    Screen() : store(sampleState())
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        view.reset(qobject_cast<SettingsView*>(ScreenFactory::create(AppSection::Settings, store, nullptr)));
        view->resize(1200, 900);
        view->show();
        QApplication::setActiveWindow(view.get());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    ~Screen() { qunsetenv("XDG_CONFIG_HOME"); }

    SettingsBackgroundCard& card() const { return *view->backgroundCard(); }
    static void tap(MiniSwitch* toggle) { QTest::mouseClick(toggle, Qt::LeftButton); }
    Settings savedSettings()
    {
        clock.advance(150ms);
        return savedStateFile().value_or(AppState()).settings;
    }

    ManualClock clock;
    TemporaryDataHome home;
    QTemporaryDir config;
    InMemoryKeychain keychain;
    StoreTestHarness store;
    std::unique_ptr<SettingsView> view;
};

QString entryPath(const Screen& screen)
{
    return screen.config.filePath(QStringLiteral("autostart/tools.tarvello.Tarvello.desktop"));
}

}  // namespace

class TestSettingsBackground : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingSwitches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("connect");  // else runInBackground
        QTest::newRow("in the background") << "settingsRunInBackground" << "Работать в фоне после закрытия окна" << false;
        QTest::newRow("connect at start") << "settingsConnectAtStart" << "Подключаться к FunPay при запуске" << true;
    }
    void settingSwitches()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(bool, connect);
        Screen screen;
        const auto value = [&](const Settings& s) { return connect ? s.connectAtStart : s.runInBackground; };
        const bool before = value(screen.store.state().settings);
        QCOMPARE(before, !connect);  // on and off by default
        auto* toggle = screen.card().findChild<MiniSwitch*>(name);
        QVERIFY(toggle != nullptr);
        QCOMPARE(toggle->accessibleName(), label);
        QCOMPARE(toggle->isOn(), before);

        Screen::tap(toggle);
        QCOMPARE(value(screen.store.state().settings), !before);
        QCOMPARE(value(screen.savedSettings()), !before);
        QCOMPARE(toggle->isOn(), !before);
        QCOMPARE(toggle->accessibleDescription(), before ? QStringLiteral("выключено") : QStringLiteral("включено"));

        // From the keyboard, as every switch: Tab reaches it, Space flips it.
        screen.view->setFocus();
        for (int step = 0; step < 40 && QApplication::focusWidget() != toggle; ++step)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen.view.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), toggle);
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(value(screen.store.state().settings), before);
    }

    void loginSwitchWritesTheAutostartEntry()
    {
        Screen screen;
        MiniSwitch* toggle = screen.card().autostartSwitch();
        QVERIFY(toggle->isVisibleTo(screen.view.get()));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Запускать при входе в систему"));
        QVERIFY(!toggle->isOn());
        QVERIFY(!QFile::exists(entryPath(screen)));

        Screen::tap(toggle);
        QVERIFY(toggle->isOn());
        QFile entry(entryPath(screen));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY2(text.contains(QStringLiteral("\nExec=") + Autostart::execArgument(QCoreApplication::applicationFilePath()) +
                               QStringLiteral(" --background\n")),
                 qPrintable(text));
        entry.close();

        Screen::tap(toggle);
        QVERIFY(!toggle->isOn());
        QVERIFY(!QFile::exists(entryPath(screen)));
        QVERIFY(!screen.store.toast());
    }

    // The switch tells the file as it is: one written by hand (or by an earlier run) shows on.
    void loginSwitchShowsTheEntryThatIsThere()
    {
        QTemporaryDir config;
        QVERIFY(QDir(config.path()).mkpath(QStringLiteral("autostart")));
        QFile entry(config.filePath(QStringLiteral("autostart/tools.tarvello.Tarvello.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Tarvello\nExec=tarvello --background\n");
        entry.close();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(sampleState());
        std::unique_ptr<QWidget> view(ScreenFactory::create(AppSection::Settings, store, nullptr));
        QVERIFY(qobject_cast<SettingsView*>(view.get())->backgroundCard()->autostartSwitch()->isOn());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A config folder where the autostart folder cannot be made: the seller is told, the switch
    // stays off.
    void anEntryThatCannotBeWrittenIsTold()
    {
        Screen screen;
        QFile blocker(screen.config.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder would be
        blocker.close();
        Screen::tap(screen.card().autostartSwitch());
        QVERIFY(!screen.card().autostartSwitch()->isOn());
        QCOMPARE(screen.store.toast(), std::optional<QString>(QStringLiteral("Не удалось включить запуск при входе в систему")));
    }

    // Offscreen there is no tray: the card says that closing the window ends the program.
    void withoutATrayTheCardSaysClosingQuits()
    {
        Screen screen;
        QVERIFY(screen.card().noTrayHint()->isVisibleTo(screen.view.get()));
        QCOMPARE(screen.card().noTrayHint()->text(), QStringLiteral("Значка в трее нет — закрытие окна завершает программу"));
    }
};

QTEST_MAIN(TestSettingsBackground)
#include "TestSettingsBackground.moc"
