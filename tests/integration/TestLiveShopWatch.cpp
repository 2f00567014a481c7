// The live session watching the whole shop, against the fake marketplace in virtual time: orders
// paid or changed while connected, buyers writing in any dialog, and the seller's own marks on
// lots and orders across readings.

#include "StoreTestLive.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kKirill = QStringLiteral("90211873");
const QString kMaria = QStringLiteral("90377420");
const QString kCrystals =
    QStringLiteral("31337002");  // "Благословение полой луны — моментально", 329 ₽
const QString kAccount = QStringLiteral("31337001");

const Order* orderOf(const AppState& state, const QString& id)
{
    for (const Order& order : state.orders)
        if (order.id == id)
            return &order;
    return nullptr;
}

const Lot* lotOf(const AppState& state, const QString& id)
{
    for (const Lot& lot : state.lots)
        if (lot.id == id)
            return &lot;
    return nullptr;
}

enum class PaidVia { OpenDialog, OtherDialog, NoMessage };

}  // namespace

class TestLiveShopWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void connectingMatchesOrdersToLots()
    {
        StoreTestLive live;
        QVERIFY(live.connect());

        const Order* paid = orderOf(live.store.state(), QStringLiteral("KD7QX2M4"));
        QVERIFY(paid);
        QCOMPARE(paid->lotId, kAccount);
        QCOMPARE(paid->game, QStringLiteral("Genshin Impact"));
        QCOMPARE(orderOf(live.store.state(), QStringLiteral("R9TT0C5B"))->lotId, QStringLiteral("31337004"));
    }

    // However the seller could learn of it, a paid order is in the list after one more reading of
    // the orders page: at once when the marketplace's message is in the open dialog or in another
    // one, and within two minutes when no message shows.
    void paidOrderAppears_data()
    {
        QTest::addColumn<PaidVia>("via");
        QTest::addColumn<int>("passes");
        QTest::newRow("message in the open dialog") << PaidVia::OpenDialog << 1;
        QTest::newRow("message in another dialog") << PaidVia::OtherDialog << 3;
        QTest::newRow("no message: the two-minute watch") << PaidVia::NoMessage << 24;
    }
    void paidOrderAppears()
    {
        QFETCH(PaidVia, via);
        QFETCH(int, passes);
        StoreTestLive live;
        QVERIFY(live.connect());
        QSignalSpy heard(&live.session.events(), &LiveEvents::newOrder);
        const int readsBefore = live.requestCount("/orders/trade");

        switch (via) {
        case PaidVia::OpenDialog:
            live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 3);
            break;
        case PaidVia::OtherDialog:
            live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("мария смирнова"), 1, 3);
            break;
        case PaidVia::NoMessage: {
            live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 3);
            live.seller.dialogs[0].messages.removeLast();  // the site said nothing in the dialog
            break;
        }
        }
        int passed = 0;
        while (live.requestCount("/orders/trade") == readsBefore && passed < 40) {
            QVERIFY(live.nextPass());
            ++passed;
        }

        QCOMPARE(passed, passes);
        QCOMPARE(live.requestCount("/orders/trade"), readsBefore + 1);
        const Order& first = live.store.state().orders.constFirst();
        QCOMPARE(first.id, QStringLiteral("NEWORD01"));
        QCOMPARE(first.status, QStringLiteral("paid"));
        QCOMPARE(first.price, 987.0);
        QCOMPARE(first.lotId, kCrystals);  // "…, 3 шт." is the lot's title with the pieces
        QCOMPARE(first.game, QStringLiteral("Genshin Impact"));
        QCOMPARE(live.store.state().orders.size(), 4);
        QCOMPARE(live.store.toast(),
                 std::optional<QString>(QStringLiteral("Новый заказ #NEWORD01 — 987 ₽")));
        QCOMPARE(live.store.toastTint(), QStringLiteral("green"));
        QCOMPARE(live.store.state().autoLog.constFirst().kind, QStringLiteral("order"));
        QVERIFY(live.store.state().autoLog.constFirst().text.startsWith(
            QStringLiteral("Новый заказ #NEWORD01 — 987 ₽")));
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.at(0).at(0).value<Order>().id, QStringLiteral("NEWORD01"));
        QCOMPARE(live.store.state().stats.series, AppStore::series(live.store.state().orders));

        // Read again later, it is no longer new.
        QVERIFY(live.runFor(3min));
        QVERIFY(live.requestCount("/orders/trade") > readsBefore + 1);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(live.store.state().orders.size(), 4);
    }

    void statusChangeIsMergedAndTheReviewAnswerSurvives()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        AppState local = live.store.state();
        Order* paid = nullptr;
        for (Order& order : local.orders)
            if (order.id == u"KD7QX2M4")
                paid = &order;
        QVERIFY(paid);
        paid->review = Review{5, QStringLiteral("Всё пришло быстро"), true};
        live.store.replaceState(local);
        QSignalSpy changed(&live.session.events(), &LiveEvents::orderChanged);

        live.seller.orders[0].status = QStringLiteral("completed");  // the buyer confirmed on the site
        QVERIFY(live.runFor(2min + 5s));

        const Order* merged = orderOf(live.store.state(), QStringLiteral("KD7QX2M4"));
        QCOMPARE(merged->status, QStringLiteral("completed"));
        QCOMPARE(merged->review, std::optional<Review>(Review{5, QStringLiteral("Всё пришло быстро"), true}));
        QCOMPARE(merged->lotId, kAccount);
        QCOMPARE(live.store.state().orders.size(), 3);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<Order>().status, QStringLiteral("paid"));
        QCOMPARE(changed.at(0).at(1).value<Order>().status, QStringLiteral("completed"));
    }

    // A buyer's message reaches the event stream with its text, once: in the open dialog with the
    // poll, in another one with one reading of its history when the list shows its line changed.
    void buyerMessageArrivesOnce_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("histories");  // readings of that dialog's history it takes
        QTest::newRow("the open dialog") << kKirill << 1 << 0;
        QTest::newRow("a dialog that is not open") << kMaria << 3 << 1;
    }
    void buyerMessageArrivesOnce()
    {
        QFETCH(QString, node);
        QFETCH(int, passes);
        QFETCH(int, histories);
        StoreTestLive live;
        QVERIFY(live.connect());
        QSignalSpy heard(&live.session.events(), &LiveEvents::incomingMessages);
        const auto historiesOf = [&] {
            int count = 0;
            for (const FakeRequest& request : live.server.requestsTo("/chat/history"))
                count += request.queryValue("node") == node;
            return count;
        };
        const int historiesBefore = historiesOf();

        live.seller.buyerWrites(node, QStringLiteral("Есть скидка на 10 штук?"));
        for (int i = 0; i < passes; ++i)
            QVERIFY(live.nextPass());

        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.at(0).at(0).toString(), node);
        const QList<Message> messages = heard.at(0).at(1).value<QList<Message>>();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.constFirst().text, QStringLiteral("Есть скидка на 10 штук?"));
        QCOMPARE(messages.constFirst().kind, QStringLiteral("text"));
        QVERIFY(!messages.constFirst().own);
        QCOMPARE(historiesOf() - historiesBefore, histories);

        // Nothing new: nothing more, and no more readings of that history.
        for (int i = 0; i < 6; ++i)
            QVERIFY(live.nextPass());
        QCOMPARE(heard.size(), 1);
        QCOMPARE(historiesOf() - historiesBefore, histories);

        // The next message comes alone.
        live.seller.buyerWrites(node, QStringLiteral("Ау?"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(live.nextPass());
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard.at(1).at(1).value<QList<Message>>().size(), 1);
        QCOMPARE(heard.at(1).at(1).value<QList<Message>>().constFirst().text, QStringLiteral("Ау?"));
    }

    // A buyer's message that the store took in outside the loop (the reading after the seller's own
    // send, or the history read when a dialog is opened) is news all the same, once.
    void aMessageTakenInBesideTheLoopIsNewsOnce_data()
    {
        QTest::addColumn<bool>("bySending");  // else: by opening the dialog
        QTest::newRow("the buyer answers the seller's message at once") << true;
        QTest::newRow("the seller opens the dialog the buyer wrote in") << false;
    }
    void aMessageTakenInBesideTheLoopIsNewsOnce()
    {
        QFETCH(bool, bySending);
        StoreTestLive live;
        QVERIFY(live.connect());
        QSignalSpy heard(&live.session.events(), &LiveEvents::incomingMessages);
        QString node;
        QString text;
        if (bySending) {
            node = kKirill;
            text = QStringLiteral("Спасибо, посмотрю и отвечу!");  // the fake buyer's answer to every message
            live.store.setComposer(QStringLiteral("Ключ отправлю через минуту"));
            live.store.send();
        } else {
            node = kMaria;
            text = QStringLiteral("Есть скидка на 10 штук?");
            live.seller.buyerWrites(node, text);
            live.store.setSelectedChat(node);
            QVERIFY(live.run(live.store.ensureMessages(node, true)));
        }
        QVERIFY(StoreTestLive::spinUntil([&] {
            const QList<Message> messages = live.store.state().messages.value(node);
            return !messages.isEmpty() && messages.constLast().text == text;
        }));
        QVERIFY(live.settle());
        for (int i = 0; i < 4; ++i)
            QVERIFY(live.nextPass());

        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.at(0).at(0).toString(), node);
        const QList<Message> messages = heard.at(0).at(1).value<QList<Message>>();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.constFirst().text, text);
    }

    // Messages that were waiting before the connection are not news when their dialog moves.
    void olderMessagesAreNotNews()
    {
        StoreTestLive live;
        live.seller.dialogs[1].seenId = 0;  // Maria's messages from May were never read on the site
        QVERIFY(live.connect());
        QSignalSpy heard(&live.session.events(), &LiveEvents::incomingMessages);

        live.seller.buyerWrites(kMaria, QStringLiteral("Новое"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(live.nextPass());

        QCOMPARE(heard.size(), 1);
        const QList<Message> messages = heard.at(0).at(1).value<QList<Message>>();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.constFirst().text, QStringLiteral("Новое"));
    }

    void marksSurviveAReconnect()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        QVERIFY(lotOf(live.store.state(), kCrystals)->autoDelivery);  // the site's own flag
        AppState local = live.store.state();
        for (Lot& lot : local.lots) {
            if (lot.id == kAccount) {
                lot.autoDelivery = true;  // marked for key issuing
                lot.views = 40;
            }
            if (lot.id == kCrystals)
                lot.autoDelivery = false;
        }
        local.orders[0].review = Review{4, QStringLiteral("Хорошо"), true};
        live.store.replaceState(local);

        QVERIFY(live.connect());

        QVERIFY(lotOf(live.store.state(), kAccount)->autoDelivery);
        QCOMPARE(lotOf(live.store.state(), kAccount)->views, 40);
        QVERIFY(!lotOf(live.store.state(), kCrystals)->autoDelivery);
        QCOMPARE(live.store.state().orders.constFirst().review, local.orders.constFirst().review);
        live.advance(200ms);
        QVERIFY(savedStateFile());
        QVERIFY(lotOf(*savedStateFile(), kAccount)->autoDelivery);
    }
};

QTEST_GUILESS_MAIN(TestLiveShopWatch)
#include "TestLiveShopWatch.moc"
