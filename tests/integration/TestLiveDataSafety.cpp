// What live mode must never do to the seller's data: send what demo mode keeps local, lose a
// message sent right after another, apply results that arrive after leaving live mode, or leave
// a lot opposite to the marketplace after two quick toggles.

#include "StoreTestLive.h"

#include "common/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

// Key of this dialog in `state.messages`; its chat is the one expected at `chats.at(0)`, and the
// composer's text goes to it without the test selecting it.
const QString kKirill = QStringLiteral("90211873");
const QString kAccount = QStringLiteral("31337001");  // active at the marketplace

// The result points into `state`'s own list, so it is good only as long as that state lives
// unchanged. An id that no lot carries gives null.
const Lot* lotOf(const AppState& state, const QString& id)
{
    for (const Lot& lot : state.lots)
        if (lot.id == id)
            return &lot;
    return nullptr;
}

// Turns a row's action name into one store call on the first lot or order. `updateOrder` carries
// its status after the space: "updateOrder refunded" passes "refunded". An unknown name is
// recorded as a failure by QFAIL, which returns from this function alone, not from the calling
// test.
void perform(AppStore& store, const QString& action)
{
    // Copies, not references, because an action such as resetDemo changes the very lists they come
    // from. Both lists must hold at least one entry, in demo and in live mode alike.
    const Lot lot = store.state().lots.constFirst();
    const QString order = store.state().orders.constFirst().id;
    if (action == u"toggleLot")
        store.toggleLot(lot.id);
    else if (action == u"setPrice")
        store.setPrice(lot.id, 1234);
    else if (action == u"setAmount")
        store.setAmount(lot.id, 7);
    else if (action == u"raiseAll")
        store.raiseAll();
    else if (action == u"raise")
        store.raise(lot.game);
    else if (action == u"bulkPrice")
        store.bulkPrice(10);
    else if (action.startsWith(u"updateOrder "))
        store.updateOrder(order, action.section(u' ', 1));
    else if (action == u"replyReview")
        store.replyReview(order, QStringLiteral("Спасибо!"));
    else if (action == u"addStockKeys")
        store.addStockKeys(lot.id, QStringLiteral("KEY-1\nKEY-2"));
    else if (action == u"simulateIncoming")
        store.simulateIncoming();
    else if (action == u"resetDemo")
        store.resetDemo();
    else if (action == u"send") {
        // send() takes no text of its own, so the composer has to be filled first.
        store.setComposer(QStringLiteral("Проверка связи"));
        store.send();
    } else
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
}

// What an action sent, in a sorted list. The live session's own poll of the open dialog (a runner
// call that asks nothing, `request=false`) goes on beside the action whenever the request budget
// holds the action long enough to reach a pass, so it is not the action's.
QStringList requestsSince(const FakeMarketplace& server, qsizetype from)
{
    QStringList made;
    for (qsizetype i = from; i < server.requests().size(); ++i) {
        const FakeRequest& request = server.requests().at(i);
        if (request.path == u"/runner/" && request.formValue("request") == u"false")
            continue;
        made << QString::fromLatin1(request.method) + u' ' + request.path;
    }
    made.sort();
    return made;
}

// The current moment of the test clock as Moscow time, in the form the fake dialog's messages
// carry: 12:00:00 UTC on 1 March 2026 becomes "01.03.2026 15:00:00". Reading Clock::current()
// keeps the time under the test's control.
QString moscowTitle()
{
    static const QTimeZone moscow("Europe/Moscow");
    return Clock::current().now().toTimeZone(moscow).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

}  // namespace

class TestLiveDataSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsPerAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("mode");           // "demo", "live", or "offline": live data, not connected
        QTest::addColumn<QStringList>("expected");   // "METHOD path" of every request made, sorted
        QTest::addColumn<bool>("staysLocalNotice");  // offline: the seller is told the change stays here

        const QStringList offer{"GET /lots/offerEdit", "POST /lots/offerSave"};
        struct Row {
            const char* action;
            QStringList live;
            bool marketplaceAction;
        };
        const QList<Row> rows = {
            {"toggleLot", offer, true},
            {"setPrice", offer, true},
            {"setAmount", offer, true},
            // One raise per game of the seller (two), with the groups learnt while connecting.
            {"raiseAll", {"POST /lots/raise", "POST /lots/raise"}, true},
            // The game of the first lot only.
            {"raise", {"POST /lots/raise"}, true},
            // Every active lot whose price moves (three of the seller's four), one after another.
            {"bulkPrice", offer + offer + offer, true},
            {"updateOrder completed", {"POST /orders/complete"}, true},
            {"updateOrder refunded", {"POST /orders/refund"}, true},
            {"updateOrder delivered", {}, false},
            {"replyReview", {}, false},
            {"addStockKeys", {}, false},
            {"simulateIncoming", {}, false},
            {"resetDemo", {}, false},
            {"send", {"GET /chat/history", "POST /runner/"}, true},
        };
        for (const Row& row : rows) {
            QStringList live = row.live;
            live.sort();
            QTest::addRow("%s, demo", row.action)
                << QString::fromLatin1(row.action) << "demo" << QStringList() << false;
            QTest::addRow("%s, live", row.action) << QString::fromLatin1(row.action) << "live" << live << false;
            QTest::addRow("%s, offline", row.action)
                << QString::fromLatin1(row.action) << "offline" << QStringList() << row.marketplaceAction;
        }
    }
    void requestsPerAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, mode);
        QFETCH(QStringList, expected);
        QFETCH(bool, staysLocalNotice);
        // Offline: what an earlier session left in the state file, at a start that did not connect.
        AppState initial = StoreTestLive::localState();
        if (mode == u"offline")
            initial.mode = QStringLiteral("live");
        StoreTestLive session(initial);
        session.seller.modalOnFirstRaise = false;
        if (mode == u"live")
            QVERIFY(session.connect());
        QCOMPARE(session.store.offlineLive(), mode == u"offline");
        const qsizetype before = session.server.requests().size();

        perform(session.store, action);
        QVERIFY(session.settle());

        QCOMPARE(requestsSince(session.server, before), expected);
        if (mode != u"live")
            QCOMPARE(session.server.requests().size(), 0);
        QCOMPARE(session.store.toast() == AppStore::staysLocalText(), staysLocalNotice);
    }

    void secondMessageSurvivesTheFirstOnesHistory_data()
    {
        QTest::addColumn<bool>("secondRefused");
        QTest::newRow("second refused: it stays with its toast") << true;
        QTest::newRow("both sent: each shown once") << false;
    }
    void secondMessageSurvivesTheFirstOnesHistory()
    {
        QFETCH(bool, secondRefused);
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);
        // The marketplace takes the first message (and, unless refused, the second) into the dialog.
        live.server.setRoute("POST", "/runner/", [&](const FakeRequest& request) {
            const QJsonObject data =
                QJsonDocument::fromJson(request.formValue("request").toUtf8()).object()["data"].toObject();
            const QString content = data["content"].toString();
            if (secondRefused && content == u"Второе")
                return FakeResponse::json(QByteArray(R"({"response":{"error":"Слишком часто"}})"));
            for (FakeMarketplaceSeller::Dialog& dialog : live.seller.dialogs) {
                if (dialog.node == data["node"].toString()) {
                    const qint64 id = dialog.messages.constLast().id + 1;
                    dialog.messages.append({id, live.seller.userId, live.seller.userName, content, moscowTitle()});
                }
            }
            return FakeResponse::json(QByteArray(R"({"response":{"error":null}})"));
        });

        // Toasts shown on the way: the request budget spaces the histories out, so the refusal's
        // may be gone again by the time both sends have settled.
        QStringList toasts;
        QObject::connect(&live.store, &AppStore::toastChanged, [&] {
            if (live.store.toast())
                toasts << *live.store.toast();
        });
        live.store.setComposer(QStringLiteral("Первое"));
        live.store.send();
        live.store.setComposer(QStringLiteral("Второе"));
        live.store.send();
        QVERIFY(live.settle());

        QStringList texts;
        for (const Message& message : live.store.state().messages.value(kKirill))
            texts << message.text;
        QCOMPARE(texts.count(QStringLiteral("Первое")), 1);
        QCOMPARE(texts.count(QStringLiteral("Второе")), 1);
        QCOMPARE(texts.constLast(), QStringLiteral("Второе"));
        const QList<Message> messages = live.store.state().messages.value(kKirill);
        QVERIFY(messages.at(messages.size() - 2).id < messages.constLast().id);
        QCOMPARE(live.store.state().chats.at(0).lastMessage, QStringLiteral("Второе"));
        if (secondRefused)
            QCOMPARE(toasts.constLast(),
                     QStringLiteral("Не отправлено: Не удалось разобрать ответ FunPay: Слишком часто"));
    }

    void resultsAfterLeavingLiveModeAreDropped_data()
    {
        QTest::addColumn<bool>("raising");     // else a price save
        QTest::addColumn<bool>("disconnect");  // else a demo reset
        QTest::newRow("auto-raise, disconnect") << true << true;
        QTest::newRow("auto-raise, demo reset") << true << false;
        QTest::newRow("price save, disconnect") << false << true;
        QTest::newRow("price save, demo reset") << false << false;
    }
    // Leaves live mode with work still under way, takes a snapshot of state and toast right then,
    // lets the work end, and expects both unchanged. The raise is caught while its answer is
    // pending, the price save while it still waits to be sent.
    void resultsAfterLeavingLiveModeAreDropped()
    {
        QFETCH(bool, raising);
        QFETCH(bool, disconnect);
        StoreTestLive live;
        live.seller.modalOnFirstRaise = false;
        QVERIFY(live.connect());
        live.advance(3s);
        const auto leave = [&] {
            if (disconnect)
                live.store.disconnectLive();
            else
                live.store.resetDemo();
        };

        // Taken after leave() returns, so whatever leaving itself changes, its toast included, is
        // part of the baseline.
        AppState afterLeaving;
        std::optional<QString> toastAfterLeaving;
        if (raising) {
            // The seller leaves while the marketplace is still answering the first raise.
            bool left = false;
            // The handler runs between the store's request and its answer, which is the moment
            // needed here. `left` keeps a later raise from leaving again and overwriting the
            // snapshot. The answer reports success, so a store that still listened would have
            // something to apply.
            live.server.setRoute("POST", "/lots/raise", [&](const FakeRequest&) {
                if (!left) {
                    left = true;
                    leave();
                    afterLeaving = live.store.state();
                    toastAfterLeaving = live.store.toast();
                }
                return FakeResponse::json(QByteArray(R"({"msg":"Предложения подняты"})"));
            });
            // Moves the clock on by 241 minutes, or 4 h 1 min, so that the tick finds an
            // auto-raise due.
            live.manual.setNow(live.manual.now().addSecs(241 * 60));
            QVERIFY(live.run(live.store.autobumpTick()));
            // Proves that the raise reached the marketplace; otherwise the snapshots would still
            // be empty defaults.
            QVERIFY(left);
        } else {
            live.store.setPrice(kAccount, 1600);
            // A price is sent after a quiet 0.8 s, so at 300 ms the save is still waiting when
            // live mode is left.
            live.advance(300ms);
            leave();
            afterLeaving = live.store.state();
            toastAfterLeaving = live.store.toast();
            QVERIFY(live.settle());
            // Leaving cancels the save altogether: not even the offer's form may be asked for, let
            // alone the new price posted.
            QCOMPARE(live.requestCount("/lots/offerEdit"), 0);
            QCOMPARE(live.requestCount("/lots/offerSave"), 0);
        }

        QCOMPARE(live.store.state(), afterLeaving);
        QCOMPARE(live.store.toast(), toastAfterLeaving);
    }

    void overlappingTogglesEndAsTheMarketplace()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);
        // Switching off is refused, switching on is taken.
        live.server.setRoute("POST", "/lots/offerSave", [](const FakeRequest& request) {
            if (request.formValue("active") == u"on")
                return FakeResponse::json(QByteArray(R"({"error":false})"));
            return FakeResponse::json(QByteArray(R"({"error":true,"msg":"Лот занят"})"));
        });

        QStringList toasts;
        QObject::connect(&live.store, &AppStore::toastChanged, [&] {
            if (live.store.toast())
                toasts << *live.store.toast();
        });
        live.store.toggleLot(kAccount);  // off, refused
        live.store.toggleLot(kAccount);  // on again, taken
        QVERIFY(live.settle());

        QVERIFY(lotOf(live.store.state(), kAccount)->active);
        QCOMPARE(toasts.constLast(), QStringLiteral("Не удалось разобрать ответ FunPay: Лот занят"));
    }
};

QTEST_GUILESS_MAIN(TestLiveDataSafety)
#include "TestLiveDataSafety.moc"
