// Desktop notifications of the live poll, on a private session bus with a stand-in for the
// desktop's notification service: what is shown for a buyer's message and for an order, when
// nothing is shown, and what clicking one opens. Runs under with-session-bus.sh.

#include "FakeNotifications.h"
#include "StoreTestLive.h"

#include "app/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>
#include <QCoroTask>
#include <QWidget>

using namespace std::chrono_literals;

namespace {

const QString kKirill = QStringLiteral("90211873");
const QString kMaria = QStringLiteral("90377420");
const QString kService = QStringLiteral("org.freedesktop.Notifications");

FakeMarketplaceSeller::Message buyerMessage(qint64 id, const QString& text)
{
    return {id, 5502211, QStringLiteral("Kirill_PRO"), text, QStringLiteral("01.03.2026 15:00:03")};
}

// A live store connected to the fake marketplace, with notifications on, and a window that is not
// the active one unless a test makes it so.
struct Fixture {
    Fixture()
    {
        connected = live.connect();
        live.store.editSettings([](Settings& settings) { settings.notifications = true; });
        notifier.setSoundPlayer([this](const QString& name) { played.append(name); });
    }

    // Lets one poll find `text` from the buyer in the open dialog.
    bool buyerWrites(qint64 id, const QString& text)
    {
        live.seller.dialogs[0].messages.append(buyerMessage(id, text));
        return live.nextPass();
    }

    bool waitForShown(const FakeNotifications& service, int count)
    {
        return StoreTestLive::spinUntil([&] { return service.shown.size() >= count; });
    }

    StoreTestLive live;
    bool connected = false;
    QWidget window;
    DesktopNotifier notifier{live.store, live.session.events(), window};
    // Sounds played by the program itself, by name.
    QStringList played;
};

}  // namespace

class TestDesktopNotifications : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run me through with-session-bus.sh"); }

    void polledBuyerMessageShowsOneNotification()
    {
        FakeNotifications service;
        QVERIFY(service.registered());
        Fixture f;
        QVERIFY(f.connected);

        QVERIFY(f.buyerWrites(5000, QStringLiteral("Есть в наличии?")));
        QVERIFY(f.waitForShown(service, 1));
        const FakeNotifications::Shown shown = service.shown.constFirst();
        QCOMPARE(shown.summary, QStringLiteral("Kirill_PRO"));
        QCOMPARE(shown.body, QStringLiteral("Есть в наличии?"));
        QCOMPARE(shown.appName, QStringLiteral("Tarvello"));
        QCOMPARE(shown.icon, QStringLiteral("tools.tarvello.Tarvello"));
        QCOMPARE(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("tools.tarvello.Tarvello"));
        QVERIFY(shown.actions.contains(QStringLiteral("default")));

        // A pass with nothing new says nothing; the next message of the dialog replaces the first.
        QVERIFY(f.live.nextPass());
        QVERIFY(f.buyerWrites(5001, QStringLiteral("Ау?")));
        QVERIFY(f.waitForShown(service, 2));
        QCOMPARE(service.shown.size(), 2);
        QCOMPARE(service.shown.at(1).body, QStringLiteral("Ау?"));
        QCOMPARE(service.shown.at(1).replacesId, shown.id);
    }

    void nothingWhenSwitchedOffOrInFront_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("active");
        QTest::newRow("switch off") << false << false;
        QTest::newRow("window in front") << true << true;
    }

    void nothingWhenSwitchedOffOrInFront()
    {
        QFETCH(bool, switchOn);
        QFETCH(bool, active);
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        f.live.store.editSettings([&](Settings& settings) { settings.notifications = switchOn; });
        if (active) {
            f.window.show();
            f.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
        }
        QVERIFY(f.buyerWrites(5000, QStringLiteral("первое")));

        // Then the window goes to the background with the switch on: the next message is the
        // first one shown, so the one before was never sent.
        f.window.hide();
        QVERIFY(!f.window.isActiveWindow());
        f.live.store.editSettings([](Settings& settings) { settings.notifications = true; });
        QVERIFY(f.buyerWrites(5001, QStringLiteral("второе")));
        QVERIFY(f.waitForShown(service, 1));
        QCOMPARE(service.shown.size(), 1);
        QCOMPARE(service.shown.constFirst().body, QStringLiteral("второе"));
    }

    // "Звук нового сообщения": with a notification the service plays it (its sound hint); without
    // one (the window in front, the notifications switch off) the program plays it; off, silence.
    void aBuyersMessageSounds_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("notifications");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("played");
        const QStringList none;
        const QStringList message{QStringLiteral("message-new-instant")};
        QTest::newRow("in the background") << true << true << false << "message-new-instant" << none;
        QTest::newRow("in front") << true << true << true << "" << message;
        QTest::newRow("notifications off") << true << false << false << "" << message;
        QTest::newRow("sound off") << false << true << false << "" << none;
        QTest::newRow("sound off, in front") << false << true << true << "" << none;
    }
    void aBuyersMessageSounds()
    {
        QFETCH(bool, sound);
        QFETCH(bool, notifications);
        QFETCH(bool, active);
        QFETCH(QString, hint);
        QFETCH(QStringList, played);
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        f.live.store.editSettings([&](Settings& settings) {
            settings.sound = sound;
            settings.notifications = notifications;
        });
        if (active) {
            f.window.show();
            f.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
        }
        QVERIFY(f.buyerWrites(5000, QStringLiteral("Есть в наличии?")));
        if (notifications && !active) {
            QVERIFY(f.waitForShown(service, 1));
            QCOMPARE(service.shown.constFirst().hints.value(QStringLiteral("sound-name")).toString(), hint);
        } else {
            QVERIFY(f.live.nextPass());
            QVERIFY(service.shown.isEmpty());
        }
        QCOMPARE(f.played, played);
    }

    // A buyer's text is text: a service that reads markup gets it escaped.
    void buyerTextNeverBecomesMarkup_data()
    {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain-text service") << false << QStringLiteral("<a href=\"x\">Скидка</a> & бонус");
        QTest::newRow("markup service") << true
                                        << QStringLiteral("&lt;a href=&quot;x&quot;&gt;Скидка&lt;/a&gt; &amp; бонус");
    }

    void buyerTextNeverBecomesMarkup()
    {
        QFETCH(bool, markup);
        QFETCH(QString, body);
        FakeNotifications service(markup);
        Fixture f;
        QVERIFY(f.connected);
        QVERIFY(f.buyerWrites(5000, QStringLiteral("<a href=\"x\">Скидка</a> & бонус")));
        QVERIFY(f.waitForShown(service, 1));
        QCOMPARE(service.shown.constFirst().body, body);
    }

    void longTextIsCut()
    {
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        QVERIFY(f.buyerWrites(5000, QString(1000, u'я')));
        QVERIFY(f.waitForShown(service, 1));
        QCOMPARE(service.shown.constFirst().body, QString(DesktopNotifier::kBodyGraphemes, u'я') + u'…');
    }

    // A message in a dialog that is not open arrives with the list, every third pass. Clicking
    // its notification opens that dialog; the same signal from another peer opens nothing.
    void clickOpensTheDialog()
    {
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        QCOMPARE(f.live.store.selectedChat(), std::optional<QString>(kKirill));
        f.live.store.select(AppSection::Lots);
        f.live.seller.dialogs[1].messages.append({5001, 6120345, QStringLiteral("мария смирнова"),
                                                  QStringLiteral("Оформила заказ"),
                                                  QStringLiteral("01.03.2026 14:59:00")});
        f.live.seller.dialogs[1].timeText = QStringLiteral("14:59");
        for (int pass = 0; pass < 3; ++pass)
            QVERIFY(f.live.nextPass());
        QVERIFY(f.waitForShown(service, 1));
        const FakeNotifications::Shown shown = service.shown.constFirst();
        QCOMPARE(shown.summary, QStringLiteral("мария смирнова"));
        QCOMPARE(shown.body, QStringLiteral("Оформила заказ"));

        FakeNotifications::emitFrom(QDBusConnection::sessionBus(), shown.id);
        // A round trip through the bus: anything routed to the program before it has arrived.
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
        QCoreApplication::processEvents();
        QCOMPARE(f.live.store.selectedChat(), std::optional<QString>(kKirill));
        QCOMPARE(f.live.store.section(), AppSection::Lots);

        service.click(shown.id + 1000);  // not one of ours
        service.click(shown.id);
        QVERIFY(StoreTestLive::spinUntil([&] { return f.live.store.selectedChat() == kMaria; }));
        QCOMPARE(f.live.store.section(), AppSection::Chats);
        QVERIFY(f.window.isVisible());
    }

    // The dialog a click opens shows the announced message: its history is fetched at once, even
    // when an older copy of it was read before.
    void clickFetchesTheAnnouncedMessage()
    {
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        QCoro::waitFor(f.live.store.ensureMessages(kMaria, false));
        const qsizetype before = f.live.store.state().messages.value(kMaria).size();
        QVERIFY(before > 0);
        f.live.store.select(AppSection::Lots);
        f.live.seller.dialogs[1].messages.append({5002, 6120345, QStringLiteral("мария смирнова"),
                                                  QStringLiteral("Жду ответа"), QStringLiteral("01.03.2026 15:01:00")});
        f.live.seller.dialogs[1].timeText = QStringLiteral("15:01");
        for (int pass = 0; pass < 3; ++pass)
            QVERIFY(f.live.nextPass());
        QVERIFY(f.waitForShown(service, 1));
        // The live session reads a changed dialog's history for its event; the click must show the
        // message whether or not that reading has landed yet.
        QVERIFY(f.live.store.state().messages.value(kMaria).size() >= before);

        service.click(service.shown.constFirst().id);
        QVERIFY(StoreTestLive::spinUntil([&] {
            const QList<Message> history = f.live.store.state().messages.value(kMaria);
            return f.live.store.selectedChat() == kMaria && !history.isEmpty() &&
                   history.constLast().text == u"Жду ответа";
        }));
    }

    // An order event in the open dialog is announced as the order; clicking opens the order.
    void newOrderShowsAndOpensTheOrder()
    {
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        const QString code = QStringLiteral("KD7QX2M4");
        QVERIFY(std::any_of(f.live.store.state().orders.cbegin(), f.live.store.state().orders.cend(),
                            [&](const Order& order) { return order.id == code; }));
        f.live.seller.dialogs[0].messages.append({5000, 0, QString(),
                                                  QStringLiteral("Покупатель Kirill_PRO оплатил заказ #") + code +
                                                      QStringLiteral(". Genshin Impact, Аккаунты"),
                                                  QStringLiteral("01.03.2026 15:00:03")});
        QVERIFY(f.live.nextPass());
        QVERIFY(f.waitForShown(service, 1));
        QCOMPARE(service.shown.constFirst().summary, QStringLiteral("Заказ #") + code);
        QVERIFY(service.shown.constFirst().body.startsWith(QStringLiteral("Покупатель Kirill_PRO оплатил")));

        service.click(service.shown.constFirst().id);
        QVERIFY(StoreTestLive::spinUntil([&] { return f.live.store.showOrder().has_value(); }));
        QCOMPARE(f.live.store.showOrder()->id, code);
        QCOMPARE(f.live.store.section(), AppSection::Orders);
    }

    // What the live session tells besides messages: a new paid order (which takes the place of
    // the marketplace's message about it), and the end of the session. A click opens the order, or
    // the settings where the seller connects again.
    void sessionNewsShowsAndOpens_data()
    {
        QTest::addColumn<bool>("sessionEnd");  // else a paid order
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<AppSection>("opens");
        QTest::newRow("a paid order") << false << "Новый заказ #NEWORD01 — 987 ₽"
                                      << "Благословение полой луны — моментально, 3 шт. · Kirill_PRO"
                                      << AppSection::Orders;
        QTest::newRow("the session's end") << true << "Tarvello отключён от FunPay"
                                           << "Сессия FunPay завершилась — вставьте новый golden_key"
                                           << AppSection::Settings;
    }
    void sessionNewsShowsAndOpens()
    {
        QFETCH(bool, sessionEnd);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(AppSection, opens);
        FakeNotifications service;
        Fixture f;
        QVERIFY(f.connected);
        f.live.store.select(AppSection::Chats);
        if (sessionEnd)
            f.live.seller.endSession();
        else
            f.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 3);

        QVERIFY(f.live.nextPass());
        QVERIFY(StoreTestLive::spinUntil(
            [&] { return !service.shown.isEmpty() && service.shown.constLast().summary == summary; }));
        QCOMPARE(service.shown.constLast().body, body);
        for (const FakeNotifications::Shown& shown : service.shown)
            QCOMPARE(shown.id, service.shown.constFirst().id);  // one notification, replaced

        service.click(service.shown.constLast().id);
        QVERIFY(StoreTestLive::spinUntil([&] { return f.live.store.section() == opens; }));
        if (!sessionEnd)
            QCOMPARE(f.live.store.showOrder()->id, QStringLiteral("NEWORD01"));
    }

    // Without a notification service the poll goes on as before; once one appears, the next
    // message is shown.
    void withoutAServiceNothingFails()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
        Fixture f;
        QVERIFY(f.connected);
        QVERIFY(f.buyerWrites(5000, QStringLiteral("в пустоту")));
        QVERIFY(f.live.nextPass());
        QCOMPARE(f.live.store.state().messages.value(kKirill).constLast().text, QStringLiteral("в пустоту"));

        FakeNotifications service;
        QVERIFY(service.registered());
        QVERIFY(f.buyerWrites(5001, QStringLiteral("услышано")));
        QVERIFY(f.waitForShown(service, 1));
        QCOMPARE(service.shown.size(), 1);
        QCOMPARE(service.shown.constFirst().body, QStringLiteral("услышано"));
        // Clicks are heard from the service that came later too.
        f.live.store.select(AppSection::Lots);
        service.click(service.shown.constFirst().id);
        QVERIFY(StoreTestLive::spinUntil([&] { return f.live.store.section() == AppSection::Chats; }));
    }
};

QTEST_MAIN(TestDesktopNotifications)
#include "TestDesktopNotifications.moc"
