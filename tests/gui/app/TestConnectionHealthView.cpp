// What the window says about the live connection, driven by the live session against the fake
// marketplace: the rail's mark and the settings screen's status line and connection panel, while
// connected, while the marketplace does not answer, and once the session has ended.

#include "ScriptedRandom.h"
#include "StoreTestLive.h"

#include "app/Rail.h"
#include "app/RailLiveStatus.h"
#include "screens/settings/SettingsConnectionCard.h"
#include "screens/settings/SettingsConnectionPanel.h"
#include "screens/settings/SettingsView.h"
#include "theme/TextLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// NoAnswer and SessionEnded connect successfully first, like Connected; the fault is brought in
// afterwards and one more pass lets the session run into it. Demo takes none of these steps.
enum class Connection { Demo, Connected, NoAnswer, SessionEnded };

// Members are built in declaration order, so live is ready when rail and settings take its store.
// Both widgets start without a parent; the layout on root adopts them, and they are deleted with
// root, which goes before live. The order of these fields has to stay.
struct Window {
    Window()
    {
        live.store.editSettings([](Settings& changed) { changed.autobump.enabled = false; });
        root.resize(1366, 768);
        auto* row = new QHBoxLayout(&root);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(rail);
        row->addWidget(settings, 1);
        root.show();
    }

    // Declared ahead of live, so it is in place before the session is built and outlives it.
    ScriptedRandom random{{5000}};  // the back-off's jitter: none
    StoreTestLive live;
    QWidget root;
    Rail* rail = new Rail(live.store);
    SettingsView* settings = new SettingsView(live.store);

    RailLiveStatus* mark() const { return rail->liveStatus(); }
    TextLabel* status() const { return settings->connectionCard()->statusLabel(); }
    SettingsConnectionPanel* panel() const { return settings->connectionPanel(); }
    // Asks whether the widget would show within root, whatever state the window itself is in. The
    // cast is needed because this method is const while isVisibleTo takes a plain QWidget pointer.
    bool shown(QWidget* widget) const { return widget->isVisibleTo(const_cast<QWidget*>(&root)); }
};

}  // namespace

class TestConnectionHealthView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatTheWindowSays_data()
    {
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<QString>("railHeadline");  // empty: no mark
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tint");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("backoff");
        const QString ended = QStringLiteral("Сессия FunPay завершилась — вставьте новый golden_key");
        QTest::newRow("demo") << Connection::Demo << ""
                              << ""
                              << "textMuted" << false << "";
        QTest::newRow("connected") << Connection::Connected << ""
                                   << "LIVE · TarvelloSeller"
                                   << "green" << true << "нет";
        // Both numbers belong to one failed pass after a good connect: a wait of 5 s with no
        // jitter added, and one failure in a row. Running more passes in the test would call for
        // other texts here.
        QTest::newRow("no answer") << Connection::NoAnswer << "Нет связи"
                                   << "Нет связи с FunPay — повтор через 5 с"
                                   << "amber" << true << "повтор через 5 с · сбоев подряд: 1";
        // An ended session is not retried, so the back-off reads the same as while connected.
        QTest::newRow("session ended") << Connection::SessionEnded << "Сессия" << ended << "red" << true << "нет";
    }
    void whatTheWindowSays()
    {
        QFETCH(Connection, connection);
        QFETCH(QString, railHeadline);
        QFETCH(QString, status);
        QFETCH(QString, tint);
        QFETCH(bool, panel);
        QFETCH(QString, backoff);
        Window window;
        // The server has to answer for connect() to succeed, which is why the faults below are set
        // only after it.
        if (connection != Connection::Demo)
            QVERIFY(window.live.connect());
        if (connection == Connection::NoAnswer)
            window.live.server.setDown(true);
        if (connection == Connection::SessionEnded)
            window.live.seller.endSession();
        // The fault alone changes nothing the test waits for; the pass run here is what meets it.
        // The connected row takes the same pass and must come through unmarked.
        if (connection != Connection::Demo)
            QVERIFY(window.live.nextPass());

        // An empty headline in the row stands for a hidden mark, and the headline itself must then
        // be empty too.
        QCOMPARE(window.shown(window.mark()), !railHeadline.isEmpty());
        QCOMPARE(window.mark()->headline(), railHeadline);
        if (!railHeadline.isEmpty()) {
            // The rail has room for a short headline only, so the full status sentence must be
            // reachable by tooltip and by screen reader.
            QCOMPARE(window.mark()->accessibleName(), status);
            QCOMPARE(window.mark()->toolTip(), status);
        }
        // A hidden label counts as empty text, so a row can expect no status without caring what
        // the label holds.
        QCOMPARE(window.status()->isVisibleTo(&window.root) ? window.status()->text() : QString(), status);
        if (!status.isEmpty())
            QCOMPARE(window.status()->tint(), ThemeColor::named(tint));
        QCOMPARE(window.shown(window.panel()), panel);
        if (panel) {
            QCOMPARE(window.panel()->backoffLabel()->text(), backoff);
            QVERIFY(window.panel()->requestsLabel()->text().endsWith(QStringLiteral(" из 20")));
            QVERIFY(!window.panel()->lastPassLabel()->text().isEmpty());
        }
    }

    // The marketplace answers again: the marks go, the panel tells of the pass that got through.
    void recoveryClearsTheNotice()
    {
        Window window;
        QVERIFY(window.live.connect());
        window.live.server.setDown(true);
        QVERIFY(window.live.nextPass());
        QVERIFY(window.shown(window.mark()));
        // The short form of the wait that the settings screen spells out in full.
        QCOMPARE(window.mark()->detail(), QStringLiteral("повтор 5 с"));

        window.live.server.setDown(false);
        QVERIFY(window.live.nextPass());

        QVERIFY(!window.shown(window.mark()));
        QCOMPARE(window.status()->text(), QStringLiteral("LIVE · TarvelloSeller"));
        QCOMPARE(window.panel()->backoffLabel()->text(), QStringLiteral("нет"));
        // Read straight after the successful pass, so its age is still zero.
        QVERIFY(window.panel()->lastPassLabel()->text().endsWith(QStringLiteral("· 0 с назад")));
    }

    // From the keyboard alone: Tab reaches the mark, Space opens the settings.
    void theMarkLeadsToTheSettings()
    {
        Window window;
        QApplication::setActiveWindow(&window.root);
        QVERIFY(QTest::qWaitForWindowActive(&window.root));
        // Starts away from the settings, so that the last comparison proves a change of section.
        window.live.store.select(AppSection::Chats);
        QVERIFY(window.live.connect());
        window.live.server.setDown(true);
        // The failed pass brings the mark up; while hidden it could not take the keyboard.
        QVERIFY(window.live.nextPass());
        QCOMPARE(window.mark()->focusPolicy(), Qt::TabFocus);

        window.mark()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.mark(), Qt::Key_Space);

        QCOMPARE(window.live.store.section(), AppSection::Settings);
    }
};

QTEST_MAIN(TestConnectionHealthView)
#include "TestConnectionHealthView.moc"
