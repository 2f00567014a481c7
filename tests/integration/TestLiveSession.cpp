// The store's live mode against the fake marketplace over loopback, in virtual time: connecting,
// the polling loop, dialogs and messages, sending, and going back to the demo.

#include "StoreTestLive.h"

#include "model/Fmt.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Runs the store against a fake marketplace with a clock that the tests move by hand, and compares
// state, toasts, request counts and the saved file. A test typically connects, changes the fake
// seller's data or replaces a server route, and then sets off a poll pass, a reading or a send.
// Requests really cross loopback, so the outcome of an action that returns at once is awaited with
// spinUntil, while delayed effects such as saving, polling and a toast running out need the clock
// moved. Expected ids follow from the fake seller's starting data, where the first dialog ends at
// message 4015.
const QString kKirill = QStringLiteral("90211873");
const QString kMaria = QStringLiteral("90377420");
const QString kWarning = QStringLiteral("exclamationmark.triangle.fill");

// Keeps order and repeats, so one comparison with an expected list checks sorting and duplicates
// along with the content.
QList<qint64> idsOf(const QList<Message>& messages)
{
    QList<qint64> ids;
    for (const Message& m : messages)
        ids.append(m.id);
    return ids;
}

// Keeps the list's order, so comparisons also check where a dialog stands.
QStringList nodesOf(const QList<Chat>& chats)
{
    QStringList nodes;
    for (const Chat& c : chats)
        nodes.append(c.node);
    return nodes;
}

// A runner answer carrying `messages` for one dialog, as the marketplace shapes it.
FakeResponse runnerAnswer(const QString& node, const QList<FakeMarketplaceSeller::Message>& messages)
{
    QJsonArray list;
    // The markup comes from the fake seller's own helper, so a handmade answer is read by the same
    // parsing as a regular one.
    for (const auto& m : messages)
        list.append(QJsonObject{{"id", m.id}, {"author", m.author}, {"html", FakeMarketplaceSeller::messageHtml(m)}});
    const QJsonObject object{{"type", "chat_node"}, {"id", node}, {"data", QJsonObject{{"messages", list}}}};
    return FakeResponse::json(QJsonDocument(QJsonObject{{"objects", QJsonArray{object}}, {"response", false}}));
}

FakeMarketplaceSeller::Message buyerMessage(qint64 id, const QString& text)
{
    // The author's id differs from the seller's 7401337, which makes this a message from the other
    // side.
    return {id, 5502211, QStringLiteral("Kirill_PRO"), text, QStringLiteral("01.03.2026 15:00:03")};
}

// Puts a switch in front of the marketplace's runner: while `*refusing` holds, every message sent
// is refused (503); everything else, the polls included, goes through.
void refuseSends(StoreTestLive& live, const bool* refusing)
{
    // The flag is read through the pointer at each request, so a test can lift the refusal midway
    // without a new route. Both the flag and `live` have to outlast the route's use.
    live.server.setRoute("POST", "/runner/", [&live, refusing](const FakeRequest& request) {
        // Polls and sends share this endpoint; a send is told apart by the action named in its
        // `request` field.
        const bool sending = request.formValue("request").contains(u"chat_message");
        return sending && *refusing ? FakeResponse::empty(503) : live.seller.runner(request);
    });
}

// Sends `text` from the composer and waits for the marketplace's answer to it.
bool sendAndSettle(StoreTestLive& live, const QString& text)
{
    live.store.setComposer(text);
    live.store.send();
    // send() returns before the answer is in. True means that no action is left in flight, which
    // is so after a refusal as well, so callers check the outcome themselves.
    return StoreTestLive::spinUntil([&] { return live.store.liveActionsInFlight() == 0; });
}

AppState demoData()
{
    // Starts from an empty state and sets just a user name, one dialog and one lot, so the demo
    // has no orders or messages and cannot be mistaken for the seller's data.
    AppState demo = AppState::empty();
    demo.account.username = QStringLiteral("demo");
    Chat chat;
    chat.node = QStringLiteral("d1");
    chat.name = QStringLiteral("Демо");
    demo.chats = {chat};
    Lot lot;
    lot.id = QStringLiteral("demo-lot");
    demo.lots = {lot};
    return demo;
}

}  // namespace

// Each test builds its own StoreTestLive, so none depends on what another left behind. A slot
// whose name ends in `_data` fills the table for the slot of the same name, which then runs once
// per row.
class TestLiveSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- connecting -----------------------------------------------------------------------------

    void connectReplacesLiveDataAndKeepsTheSellersOwn()
    {
        StoreTestLive live;
        const AppState before = live.store.state();

        // A whole cookie header is handed in, with a prefix and a second cookie. The keychain
        // comparison below expects the bare key, so connecting has to pick it out.
        QVERIFY(live.run(live.store.connectLive(QStringLiteral("Cookie: golden_key=") + live.seller.key +
                                                QStringLiteral("; PHPSESSID=zzz"))));

        const AppState& state = live.store.state();
        QCOMPARE(live.store.liveMode(), LiveMode::live(QStringLiteral("TarvelloSeller")));
        QCOMPARE(live.store.loginState(),
                 LoginState::ok(QStringLiteral("TarvelloSeller · ID 7401337 · ") + Fmt::money(12450.75)));
        // Replaced by what the marketplace says.
        QCOMPARE(state.mode, QStringLiteral("live"));
        QCOMPARE(state.account.id, 7401337);
        QCOMPARE(state.account.username, QStringLiteral("TarvelloSeller"));
        QCOMPARE(nodesOf(state.chats), (QStringList{kKirill, kMaria, QStringLiteral("1")}));
        QCOMPARE(state.lots.size(), 4);
        // The profile page shows no views, sales or dates: the lots say they do not know them.
        for (const Lot& lot : state.lots)
            QVERIFY(lot.viewsUnknown && lot.soldUnknown && lot.createdUnknown && lot.raisedUnknown);
        QCOMPARE(state.orders.size(), 3);
        // The statistics have to be worked out again from the marketplace's orders; keeping the
        // old series would show the earlier data's sales.
        QCOMPARE(state.stats.series, AppStore::series(state.orders));
        // Kept as they were.
        QCOMPARE(state.templates, before.templates);
        QCOMPARE(state.rules, before.rules);
        // The queued keys stay; the demo's count of issued keys does not pass for the seller's.
        QCOMPARE(state.stock.keys(), before.stock.keys());
        // Walks the stock as it was before connecting: for each lot the queued keys are the same
        // and the issued count has gone back to 0.
        for (auto it = before.stock.cbegin(); it != before.stock.cend(); ++it) {
            QCOMPARE(state.stock.value(it.key()).keys, it->keys);
            QCOMPARE(state.stock.value(it.key()).delivered, 0);
        }
        QCOMPARE(state.settings, before.settings);
        QCOMPARE(state.autoLog, before.autoLog);
        QCOMPARE(state.version, before.version);
        // The history of a local dialog stays even though that dialog is no longer in the list.
        QCOMPARE(state.messages.value(QStringLiteral("n1")), before.messages.value(QStringLiteral("n1")));
        // The open dialog's history is loaded, the cleaned key stored, the loop asleep until its first pass.
        QCOMPARE(idsOf(state.messages.value(kKirill)), (QList<qint64>{4007, 4010, 4012, 4015}));
        QCOMPARE(live.keychain.items.value(QStringLiteral("golden_key")), live.seller.key);
        // The loop's pause is the five-second timer, so the number of such timers started tells
        // how many loops have gone to sleep.
        QCOMPARE(live.clock.started(5000ms), 1);
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Подключено: TarvelloSeller")));
        QCOMPARE(live.store.toastIcon(), QStringLiteral("bolt.fill"));
        QCOMPARE(live.store.toastTint(), QStringLiteral("green"));

        // Saving is delayed, so the clock has to move before the file is read.
        live.advance(200ms);
        const auto saved = savedStateFile();
        QVERIFY(saved);
        QCOMPARE(saved->mode, QStringLiteral("live"));
        QCOMPARE(saved->messages.value(kKirill), state.messages.value(kKirill));

        // Connecting reads pages but does not poll; the first runner request belongs to the first
        // pass.
        QCOMPARE(live.requestCount("/runner/"), 0);
        QVERIFY(live.nextPass());
        QCOMPARE(live.requestCount("/runner/"), 1);  // the first poll, five seconds after connecting
    }

    void connectSelection_data()
    {
        QTest::addColumn<QString>("openBefore");  // empty: none
        QTest::addColumn<bool>("emptySeller");
        QTest::addColumn<QString>("openAfter");  // empty: none
        QTest::newRow("open live dialog stays open") << kMaria << false << kMaria;
        QTest::newRow("demo dialog gives way to the first live one") << "n1" << false << kKirill;
        QTest::newRow("nothing open: the first live one") << "" << false << kKirill;
        QTest::newRow("no live dialogs: nothing open") << "n1" << true << "";
    }
    void connectSelection()
    {
        QFETCH(QString, openBefore);
        QFETCH(bool, emptySeller);
        QFETCH(QString, openAfter);
        StoreTestLive live(StoreTestLive::localState(), emptySeller);
        live.store.setSelectedChat(openBefore.isEmpty() ? std::nullopt : std::optional<QString>(openBefore));

        QVERIFY(live.connect());

        QCOMPARE(live.store.selectedChat(), openAfter.isEmpty() ? std::nullopt : std::optional<QString>(openAfter));
        const QList<FakeRequest> histories = live.server.requestsTo("/chat/history");
        if (openAfter.isEmpty()) {
            QCOMPARE(histories.size(), 0);
        } else {
            // One reading, for the dialog that ends up open. With "n1" open before, the request
            // has to name the first live dialog and not "n1".
            QCOMPARE(histories.size(), 1);
            QCOMPARE(histories.at(0).queryValue("node"), openAfter);
            QVERIFY(!live.store.state().messages.value(openAfter).isEmpty());
        }
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Подключено: TarvelloSeller")));
    }

    void connectFailure_data()
    {
        QTest::addColumn<QString>("key");  // "@": the seller's own key
        QTest::addColumn<bool>("chatPageFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        const QString invalid = QStringLiteral("FunPay не узнал ключ — проверьте golden_key");
        // A key of nothing but white space is turned down before the network is touched, with the
        // same message as a key the marketplace does not know.
        QTest::newRow("empty key: no request at all") << " \n " << false << invalid << 0;
        QTest::newRow("guest page: wrong key") << "deadbeef" << false << invalid << 1;
        // Two requests: the first page accepts the key, then the dialog page fails. This row
        // covers a failure after the key has proved good.
        QTest::newRow("dialog page fails") << "@" << true << "FunPay ответил HTTP 500" << 2;
    }
    void connectFailure()
    {
        QFETCH(QString, key);
        QFETCH(bool, chatPageFails);
        QFETCH(QString, message);
        QFETCH(int, requests);
        StoreTestLive live;
        if (chatPageFails)
            live.server.setRoute("GET", "/chat/", FakeResponse::empty(500));
        // State and selection are noted here because a failed connection must leave both exactly
        // as they were.
        const AppState before = live.store.state();
        const auto selectedBefore = live.store.selectedChat();

        // The table cannot hold the seller's key, which exists once `live` is built, so the marker
        // is swapped for it here.
        QVERIFY(live.run(live.store.connectLive(key == u"@" ? live.seller.key : key)));

        QCOMPARE(live.store.liveMode(), LiveMode::error(message));
        QCOMPARE(live.store.loginState(), LoginState::failed(message));
        QCOMPARE(live.store.toast(), std::optional<QString>(message));
        QCOMPARE(live.store.toastIcon(), kWarning);
        QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
        QCOMPARE(live.store.state(), before);
        QCOMPARE(live.store.selectedChat(), selectedBefore);
        QCOMPARE(int(live.server.requests().size()), requests);
        // Holds for the good key too: it is stored after the whole connection succeeds, not when
        // the first page accepts it.
        QVERIFY(live.keychain.items.isEmpty());
        QCOMPARE(live.clock.started(5000ms), 0);  // no polling
        live.advance(200ms);
        // The save delay has passed and there is still no file, so a failed connection does not
        // set off a save.
        QVERIFY(!savedStateFile());
    }

    void connectWithoutLotsOrOrders_data()
    {
        QTest::addColumn<bool>("profileFails");
        QTest::addColumn<bool>("ordersFail");
        QTest::newRow("profile page fails: no lots") << true << false;
        QTest::newRow("orders fail: no orders") << false << true;
        QTest::newRow("both fail") << true << true;
    }
    void connectWithoutLotsOrOrders()
    {
        QFETCH(bool, profileFails);
        QFETCH(bool, ordersFail);
        StoreTestLive live;
        if (profileFails)
            live.server.setRoute("GET", "/users/7401337/", FakeResponse::empty(502));
        if (ordersFail)
            live.server.setRoute("GET", "/orders/trade", FakeResponse::empty(500));

        // Lots and orders are optional for connecting: a failed page leaves its list empty and the
        // connection still counts as made.
        QVERIFY(live.connect());

        QCOMPARE(live.store.state().lots.size(), profileFails ? 0 : 4);
        QCOMPARE(live.store.state().orders.size(), ordersFail ? 0 : 3);
        // The series has 30 entries even when there are no orders, so its length does not depend
        // on the data.
        QCOMPARE(live.store.state().stats.series.size(), 30);
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Подключено: TarvelloSeller")));
    }

    // --- the polling loop -----------------------------------------------------------------------

    void everyThirdPassRereadsTheDialogList()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        // The one reading of the dialog page made by connecting, which is the 1 in the formula
        // below.
        QCOMPARE(live.requestCount("/chat/", "GET"), 1);

        for (int pass = 1; pass <= 9; ++pass) {
            QVERIFY2(live.nextPass(), qPrintable(QStringLiteral("pass %1").arg(pass)));
            QCOMPARE(live.requestCount("/runner/"), pass);
            // Whole-number division: passes 1 and 2 leave the count at 1, pass 3 makes it 2, and
            // pass 9 makes it 4.
            QCOMPARE(live.requestCount("/chat/", "GET"), 1 + pass / 3);
        }
    }

    void pollWithNothingOpenAsksNothing()
    {
        StoreTestLive live(StoreTestLive::localState(), true);
        QVERIFY(live.connect());
        QVERIFY(!live.store.selectedChat());

        // The pass itself does run; it has no open dialog to ask about, so no runner request is
        // made.
        QVERIFY(live.nextPass());
        QCOMPARE(live.requestCount("/runner/"), 0);
    }

    void pollAddsNewMessages()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        // Added after connecting has read the history, so the message can reach the store through
        // the poll alone.
        live.seller.dialogs[0].messages.append(buyerMessage(5000, QStringLiteral("Есть в наличии?")));

        QVERIFY(live.nextPass());

        const FakeRequest poll = live.server.requestsTo("/runner/").constLast();
        const QJsonArray objects = QJsonDocument::fromJson(poll.formValue("objects").toUtf8()).array();
        // The poll names the newest message the store holds, and the marketplace answers with what
        // came after it.
        QCOMPARE(objects.at(0)["data"]["last_message"].toInteger(), 4015);
        const QList<Message> messages = live.store.state().messages.value(kKirill);
        QCOMPARE(idsOf(messages), (QList<qint64>{4007, 4010, 4012, 4015, 5000}));
        QCOMPARE(messages.constLast().text, QStringLiteral("Есть в наличии?"));
        const Chat kirill = live.store.state().chats.at(0);
        QCOMPARE(kirill.lastMessage, QStringLiteral("Есть в наличии?"));
        QCOMPARE(kirill.lastAt, messages.constLast().at);
        // The new message belongs to the open dialog, so it does not count as unread.
        QCOMPARE(kirill.unread, 0);
        live.advance(200ms);
        QCOMPARE(idsOf(savedStateFile()->messages.value(kKirill)), idsOf(messages));
    }

    void pollNeverDuplicatesAStoredId_data()
    {
        QTest::addColumn<bool>("storedMeanwhile");
        QTest::newRow("answer repeats a new id") << false;
        QTest::newRow("id stored while the poll was away") << true;
    }
    void pollNeverDuplicatesAStoredId()
    {
        QFETCH(bool, storedMeanwhile);
        StoreTestLive live;
        QVERIFY(live.connect());
        StoreTestHarness& store = live.store;
        // The handler runs while the poll is under way, so a change it makes to the store falls
        // between the question and the answer. Ids therefore have to be compared with what is
        // stored when the answer arrives, not with what was stored when the poll was sent.
        live.server.setRoute("POST", "/runner/", [&](const FakeRequest&) {
            if (storedMeanwhile) {
                // The history arrived first (a reload of the dialog) and already holds 5000.
                AppState state = store.state();
                Message m;
                m.id = 5000;
                // Differs from the text in the runner's answer, so the last check can tell which
                // copy survived.
                m.text = QStringLiteral("из истории");
                state.messages[kKirill].append(m);
                store.replaceState(state);
                return runnerAnswer(kKirill, {buyerMessage(5000, "a"), buyerMessage(5001, "b")});
            }
            // The repeat is inside one answer: checking against the stored messages alone, before
            // adding any, would let 5000 in twice.
            return runnerAnswer(kKirill, {buyerMessage(5000, "a"), buyerMessage(5000, "a")});
        });

        QVERIFY(live.nextPass());

        const QList<Message> messages = store.state().messages.value(kKirill);
        // In the first case 5000 is added once; in the second 5000 is already there and just 5001
        // is added.
        QCOMPARE(idsOf(messages), storedMeanwhile ? (QList<qint64>{4007, 4010, 4012, 4015, 5000, 5001})
                                                  : (QList<qint64>{4007, 4010, 4012, 4015, 5000}));
        if (storedMeanwhile)
            QCOMPARE(messages.at(4).text, QStringLiteral("из истории"));  // the stored copy stays
    }

    void pollFailureIsIgnored()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);  // the connect toast is gone
        const AppState before = live.store.state();
        live.server.setRoute("POST", "/runner/", FakeResponse::empty(500));

        QVERIFY(live.nextPass());
        // A second pass can happen only if the loop went back to sleep after the failed poll.
        QVERIFY(live.nextPass());  // the loop goes on

        QCOMPARE(live.requestCount("/runner/"), 2);
        QCOMPARE(live.store.state(), before);
        // Polls run in the background, so their failures show no toast, unlike a failed reading or
        // sending of messages.
        QVERIFY(!live.store.toast());
    }

    void refreshMergesTheDialogList()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        AppState local = live.store.state();
        // Pin, tag and game are set locally and have to survive a refresh that rewrites the name
        // and the last message.
        local.chats[1].pinned = true;
        local.chats[1].tag = QStringLiteral("vip");
        local.chats[1].game = QStringLiteral("Genshin Impact");
        live.store.replaceState(local);
        // On the marketplace: Maria renamed with a new message, Kirill writes again, a new buyer
        // appears, and the marketplace's own dialog is no longer listed.
        live.seller.dialogs[1].name = QStringLiteral("Мария С.");
        live.seller.dialogs[1].messages.append({5001, 6120345, QStringLiteral("Мария С."), QStringLiteral("Оформила"),
                                                QStringLiteral("01.03.2026 14:59:00")});
        live.seller.dialogs[1].timeText = QStringLiteral("14:59");
        live.seller.dialogs[0].messages.append(buyerMessage(5002, QStringLiteral("Ау?")));
        live.seller.dialogs.removeLast();
        live.seller.dialogs.append({QStringLiteral("90500000"),
                                    QStringLiteral("new_buyer"),
                                    8000001,
                                    0,
                                    QStringLiteral("14:58"),
                                    {{5003, 8000001, QStringLiteral("new_buyer"), QStringLiteral("Привет"),
                                      QStringLiteral("01.03.2026 14:58:00")}},
                                    {}});

        QVERIFY(live.run(live.store.refreshChatList()));

        const QList<Chat> chats = live.store.state().chats;
        // Known dialogs keep their places and a new one goes to the end. Dialog "1" stays although
        // the page no longer lists it: a refresh adds and updates but does not remove.
        QCOMPARE(nodesOf(chats), (QStringList{kKirill, kMaria, QStringLiteral("1"), QStringLiteral("90500000")}));
        QCOMPARE(chats.at(0).unread, 0);  // the open dialog counts as read
        QCOMPARE(chats.at(0).lastMessage, QStringLiteral("Ау?"));
        QCOMPARE(chats.at(1).name, QStringLiteral("Мария С."));
        QCOMPARE(chats.at(1).lastMessage, QStringLiteral("Оформила"));
        // Unread is the gap between message ids, not a count of messages: the newest is 5001 and
        // the last read 3311, which gives 1690 although one message arrived.
        QCOMPARE(chats.at(1).unread, 5001 - 3311);
        QVERIFY(chats.at(1).pinned);
        QCOMPARE(chats.at(1).tag, QStringLiteral("vip"));
        QCOMPARE(chats.at(1).game, QStringLiteral("Genshin Impact"));
        QCOMPARE(chats.at(3).name, QStringLiteral("new_buyer"));
        live.advance(200ms);
        QCOMPARE(nodesOf(savedStateFile()->chats), nodesOf(chats));
    }

    // --- messages -------------------------------------------------------------------------------

    void ensureMessages_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("alreadyLoaded");
        QTest::addColumn<bool>("asks");
        QTest::newRow("not loaded yet") << false << false << true;
        QTest::newRow("loaded: left alone") << false << true << false;
        QTest::newRow("forced: read again") << true << true << true;
    }
    void ensureMessages()
    {
        QFETCH(bool, force);
        QFETCH(bool, alreadyLoaded);
        QFETCH(bool, asks);
        StoreTestLive live;
        QVERIFY(live.connect());
        AppState local = live.store.state();
        // A count other than 0 shows below whether the dialog was marked as read or left alone.
        local.chats[1].unread = 4;
        if (alreadyLoaded)
            local.messages[kMaria] = {Message{1, 2, "x", "локальное", "2026-01-01T00:00:00Z", false, "text"}};
        live.store.replaceState(local);
        // An answer out of order is stored in id order.
        live.server.setRoute("GET", "/chat/history", [&](const FakeRequest&) {
            // 3311 is listed ahead of 3300, so storing the answer as it came would fail the
            // comparison of ids.
            const QJsonArray list{
                QJsonObject{{"id", 3311},
                            {"author", 7401337},
                            {"html", FakeMarketplaceSeller::messageHtml(live.seller.dialogs[1].messages[1])}},
                QJsonObject{{"id", 3300},
                            {"author", 6120345},
                            {"html", FakeMarketplaceSeller::messageHtml(live.seller.dialogs[1].messages[0])}}};
            return FakeResponse::json(QJsonDocument(QJsonObject{{"chat", QJsonObject{{"messages", list}}}}));
        });
        // Connecting has already read the open dialog's history, so the test compares the
        // difference and not the total.
        const int historiesBefore = live.requestCount("/chat/history");

        QVERIFY(live.run(live.store.ensureMessages(kMaria, force)));

        QCOMPARE(live.requestCount("/chat/history") - historiesBefore, asks ? 1 : 0);
        const QList<Message> messages = live.store.state().messages.value(kMaria);
        if (asks) {
            QCOMPARE(idsOf(messages), (QList<qint64>{3300, 3311}));
            QCOMPARE(live.store.state().chats.at(1).lastMessage, messages.constLast().text);
            // This dialog is not the open one: it is the reading of its history that clears the
            // unread count.
            QCOMPARE(live.store.state().chats.at(1).unread, 0);
        } else {
            QCOMPARE(idsOf(messages), QList<qint64>{1});
            QCOMPARE(live.store.state().chats.at(1).unread, 4);
        }
    }

    void ensureMessagesFailureShowsAmberNotice()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        // Replaced after connecting, since connecting reads a history from the same route.
        live.server.setRoute("GET", "/chat/history", FakeResponse::empty(500));
        const AppState before = live.store.state();

        QVERIFY(live.run(live.store.ensureMessages(kMaria, true)));

        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("История: FunPay ответил HTTP 500")));
        QCOMPARE(live.store.toastIcon(), kWarning);
        // Amber for a history that could not be read; a message that could not be sent gets red.
        QCOMPARE(live.store.toastTint(), QStringLiteral("amber"));
        // A forced reading that fails leaves the stored messages and the unread count as they
        // were.
        QCOMPARE(live.store.state(), before);
    }

    void liveReadsDoNothingInDemoMode()
    {
        StoreTestLive live;
        const AppState before = live.store.state();

        // Each call has to finish at once without a request, even the forced one, since there is
        // no session to ask.
        QVERIFY(live.run(live.store.ensureMessages(QStringLiteral("n1"), true)));
        QVERIFY(live.run(live.store.pollActiveChat()));
        QVERIFY(live.run(live.store.refreshChatList()));

        QCOMPARE(live.server.requests().size(), 0);
        QCOMPARE(live.store.state(), before);
    }

    void sendGoesToTheRunnerThenHistoryReplacesTheLocalCopy()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        // The white space at both ends has to go while the quotes inside stay. The quotes also
        // show that the text is escaped properly in the JSON that is sent.
        live.store.setComposer(QStringLiteral("  Уже отправляю \"данные\"\n"));

        live.store.send();

        // At once: the local copy.
        QList<Message> messages = live.store.state().messages.value(kKirill);
        // The local copy takes the number after the last one held: 4015 gives 4016.
        QCOMPARE(messages.constLast().id, 4016);
        QVERIFY(messages.constLast().own);
        QCOMPARE(messages.constLast().text, QStringLiteral("Уже отправляю \"данные\""));
        // Then the marketplace's copy, with the buyer's automatic answer behind it.
        QVERIFY(StoreTestLive::spinUntil(
            [&] { return live.store.state().messages.value(kKirill).constLast().author == u"Kirill_PRO"; }));
        const FakeRequest sent = live.server.requestsTo("/runner/").constLast();
        const QJsonObject request = QJsonDocument::fromJson(sent.formValue("request").toUtf8()).object();
        QCOMPARE(request["action"].toString(), QStringLiteral("chat_message"));
        QCOMPARE(request["data"]["node"].toString(), kKirill);
        QCOMPARE(request["data"]["content"].toString(), QStringLiteral("Уже отправляю \"данные\""));
        messages = live.store.state().messages.value(kKirill);
        // The marketplace numbered its copy 4016 as well. It appears once, so the copy read back
        // took the local one's place and did not join it.
        QCOMPARE(idsOf(messages), (QList<qint64>{4007, 4010, 4012, 4015, 4016, 4017}));
        QCOMPARE(messages.at(4).author, QStringLiteral("TarvelloSeller"));
        QCOMPARE(messages.at(5).text, QStringLiteral("Спасибо, посмотрю и отвечу!"));
        QCOMPARE(live.store.state().chats.at(0).lastMessage, QStringLiteral("Спасибо, посмотрю и отвечу!"));
        live.advance(200ms);
        QCOMPARE(idsOf(savedStateFile()->messages.value(kKirill)), idsOf(messages));
    }

    void rejectedSendKeepsTheLocalMessage_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("toast");
        // A refusal can come in an ordinary answer, as an error inside `response`, and has to be
        // treated like a failed request.
        QTest::newRow("marketplace refuses")
            << FakeResponse::json(QByteArray(R"({"response":{"error":"Слишком часто"}})"))
            << "Не отправлено: Не удалось разобрать ответ FunPay: Слишком часто";
        QTest::newRow("server error") << FakeResponse::empty(500) << "Не отправлено: FunPay ответил HTTP 500";
    }
    void rejectedSendKeepsTheLocalMessage()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, toast);
        StoreTestLive live;
        QVERIFY(live.connect());
        // The toast of connecting has to be gone, or the wait for a toast below would end on that
        // one.
        live.advance(3s);
        live.server.setRoute("POST", "/runner/", answer);
        live.store.setComposer(QStringLiteral("Привет"));

        live.store.send();

        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast().has_value(); }));
        QCOMPARE(live.store.toast(), std::optional<QString>(toast));
        QCOMPARE(live.store.toastIcon(), kWarning);
        QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
        const Message last = live.store.state().messages.value(kKirill).constLast();
        QCOMPARE(last.id, 4016);
        QCOMPARE(last.text, QStringLiteral("Привет"));
        QCOMPARE(last.delivery, Message::Delivery::Failed);
        // A failed send does not read the history again; there would be no new copy to fetch.
        QCOMPARE(live.requestCount("/chat/history"), 1);  // only the one of connecting
    }

    // The message shows how far it has got: on its way at once, and, once the marketplace's copy
    // is read back, that copy alone.
    void aSentMessageIsSendingUntilTheMarketplaceTakesIt()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.store.setComposer(QStringLiteral("Уже отправляю"));

        live.store.send();

        // Compared before the event loop runs again, so send() itself has to set this mark.
        QCOMPARE(live.store.state().messages.value(kKirill).constLast().delivery, Message::Delivery::Sending);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.liveActionsInFlight() == 0; }));
        const QList<Message> messages = live.store.state().messages.value(kKirill);
        QCOMPARE(idsOf(messages), (QList<qint64>{4007, 4010, 4012, 4015, 4016, 4017}));
        // A message read back from the marketplace is not local, so none here may still carry a
        // delivery mark of its own.
        QVERIFY(std::none_of(messages.cbegin(), messages.cend(), [](const Message& m) { return m.isLocal(); }));
    }

    // The fault of old: a message sent during an outage vanished with the next history reading.
    // It stays, marked, through every reading that follows (a poll, a reload, the next message
    // that does go out), and in the state file, until it is sent or deleted.
    void aRefusedMessageOutlivesEveryLaterReading()
    {
        StoreTestLive live;
        bool refusing = true;
        refuseSends(live, &refusing);
        QVERIFY(live.connect());
        QVERIFY(sendAndSettle(live, QStringLiteral("Первое, в обрыв")));
        QCOMPARE(live.store.toast(), std::optional<QString>("Не отправлено: FunPay ответил HTTP 503"));

        // The buyer writes meanwhile: the poll asks from the marketplace's own last message, and
        // a message that happens to get the refused one's number is not taken for it.
        live.seller.dialogs[0].messages.append(buyerMessage(4016, QStringLiteral("Вы тут?")));
        QVERIFY(live.nextPass());
        const FakeRequest poll = live.server.requestsTo("/runner/").constLast();
        // The refused message holds the local number 4016, but the poll asks from 4015. Asking
        // from 4016 would skip the buyer's message that has that very number on the marketplace.
        QVERIFY(poll.formValue("objects").contains(u"\"last_message\":4015"));

        refusing = false;
        QVERIFY(sendAndSettle(live, QStringLiteral("Второе, дошло")));
        // A forced reading on top of the one after the send, so the refused message has to survive
        // both.
        QVERIFY(live.run(live.store.ensureMessages(kKirill, true)));

        const QList<Message> messages = live.store.state().messages.value(kKirill);
        QStringList texts;
        for (const Message& m : messages)
            texts.append(m.text +
                         (m.isLocal() ? QStringLiteral(" [") + Message::rawText(m.delivery) + u']' : QString()));
        // Skips the four messages from connecting. The refused message keeps its place ahead of
        // the buyer's, although both have the number 4016.
        QCOMPARE(texts.mid(4),
                 (QStringList{"Первое, в обрыв [failed]", "Вы тут?", "Второе, дошло", "Спасибо, посмотрю и отвечу!"}));
        live.advance(200ms);
        const QList<Message> saved = savedStateFile()->messages.value(kKirill);
        QCOMPARE(saved, messages);
    }

    // Sent again from its menu, a refused message goes out once and is then the marketplace's copy.
    void aRefusedMessageSentAgainIsDeliveredOnce()
    {
        StoreTestLive live;
        bool refusing = true;
        refuseSends(live, &refusing);
        QVERIFY(live.connect());
        QVERIFY(sendAndSettle(live, QStringLiteral("Ещё раз")));
        // The store's own number for the refused message, which is how retryMessage finds it.
        const qint64 id = live.store.state().messages.value(kKirill).constLast().id;

        refusing = false;
        live.store.retryMessage(kKirill, id);
        QCOMPARE(live.store.state().messages.value(kKirill).constLast().delivery, Message::Delivery::Sending);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.liveActionsInFlight() == 0; }));

        const QList<Message> messages = live.store.state().messages.value(kKirill);
        // Retrying reuses the refused entry; a second local copy would make this count 2.
        QCOMPARE(
            std::count_if(messages.cbegin(), messages.cend(), [](const Message& m) { return m.text == u"Ещё раз"; }),
            1);
        QVERIFY(std::none_of(messages.cbegin(), messages.cend(), [](const Message& m) { return m.isLocal(); }));
        const auto& remote = live.seller.dialogs[0].messages;
        // Checked on the marketplace's side too: the refused attempt left nothing there and the
        // retry was sent once.
        QCOMPARE(std::count_if(remote.cbegin(), remote.cend(), [](const auto& m) { return m.text == u"Ещё раз"; }), 1);
    }

    // Deleted from its menu, a refused message is gone from the dialog and the file; a message
    // the marketplace holds cannot be deleted that way.
    void aRefusedMessageCanBeDeleted()
    {
        StoreTestLive live;
        const bool refusing = true;
        refuseSends(live, &refusing);
        QVERIFY(live.connect());
        // Noted before the send, so that equality afterwards means the list is back to exactly
        // what it was.
        const QList<Message> before = live.store.state().messages.value(kKirill);
        QVERIFY(sendAndSettle(live, QStringLiteral("Лишнее")));

        live.store.deleteMessage(kKirill, 4015);  // the buyer's, from the history: stays
        live.store.deleteMessage(kKirill, 4016);

        QCOMPARE(live.store.state().messages.value(kKirill), before);
        // The dialog's preview falls back to the last message left, so no deleted text remains in
        // the list of dialogs.
        QCOMPARE(live.store.state().chats.at(0).lastMessage, before.constLast().text);
        live.advance(200ms);
        QCOMPARE(savedStateFile()->messages.value(kKirill), before);
    }

    // Going back to the demo keeps what the marketplace did not take; the next connection shows
    // it in its dialog again, still marked.
    void aRefusedMessageWaitsThroughADisconnect()
    {
        StoreTestLive live;
        const AppState demo = demoData();
        // The source hands over encoded bytes and holds its own copy of the demo state, so the
        // store decodes it as it would a demo file.
        live.store.setDemoSource([demo] { return std::optional<QByteArray>(demo.encode()); });
        bool refusing = true;
        refuseSends(live, &refusing);
        QVERIFY(live.connect());
        QVERIFY(sendAndSettle(live, QStringLiteral("Подожду")));

        live.store.disconnectLive();
        // The four messages from the marketplace are gone and the refused one is kept, although
        // the demo has no dialog with this node.
        QCOMPARE(live.store.state().messages.value(kKirill).size(), 1);
        refusing = false;
        QVERIFY(live.connect());

        const Message last = live.store.state().messages.value(kKirill).constLast();
        QCOMPARE(last.text, QStringLiteral("Подожду"));
        // Still failed although sends would now go through: connecting shows the message again but
        // does not send it.
        QCOMPARE(last.delivery, Message::Delivery::Failed);
        // The four messages of the history and the refused one.
        QCOMPARE(live.store.state().messages.value(kKirill).size(), 5);
    }

    void sentButHistoryFailingKeepsTheLocalMessageQuietly()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);
        live.server.setRoute("GET", "/chat/history", FakeResponse::empty(500));
        live.store.setComposer(QStringLiteral("Привет"));

        live.store.send();
        // The first reading was made by connecting; the second follows the accepted send and
        // fails.
        QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount("/chat/history") == 2; }));
        // The failed answer leaves no visible sign to wait for, so it gets a moment to arrive
        // before the checks that nothing was reported.
        QTest::qWait(50);

        QVERIFY(!live.store.toast());
        QCOMPARE(live.store.state().messages.value(kKirill).constLast().text, QStringLiteral("Привет"));
        // Taken by the marketplace but not yet read back: neither failed nor replaced by the
        // marketplace's copy.
        QCOMPARE(live.store.state().messages.value(kKirill).constLast().delivery, Message::Delivery::Sent);
        const auto& remote = live.seller.dialogs[0].messages;
        QVERIFY(std::any_of(remote.cbegin(), remote.cend(), [](const auto& m) { return m.text == u"Привет"; }));

        // The next poll brings the marketplace's copy, which takes the local one's place.
        QVERIFY(live.nextPass());
        const QList<Message> messages = live.store.state().messages.value(kKirill);
        QCOMPARE(
            std::count_if(messages.cbegin(), messages.cend(), [](const Message& m) { return m.text == u"Привет"; }), 1);
        QVERIFY(std::none_of(messages.cbegin(), messages.cend(), [](const Message& m) { return m.isLocal(); }));
    }

    void sendInDemoModeStaysLocal()
    {
        StoreTestLive live;
        live.store.setComposer(QStringLiteral("Привет"));

        live.store.send();
        // Time for a stray request to arrive, since the test shows that none is made.
        QTest::qWait(50);

        QCOMPARE(live.server.requests().size(), 0);
        QCOMPARE(live.store.state().messages.value(QStringLiteral("n1")).constLast().text, QStringLiteral("Привет"));
    }

    // --- back to the demo -----------------------------------------------------------------------

    void disconnectBringsTheDemoBackAndKeepsTheSellersOwn()
    {
        StoreTestLive live;
        const AppState demo = demoData();
        live.store.setDemoSource([demo] { return std::optional<QByteArray>(demo.encode()); });
        QVERIFY(live.connect());
        // The changes from here to the template are made while connected, so they are the seller's
        // own and have to outlast the return to the demo.
        live.store.addStockKeys(QStringLiteral("31337002"), QStringLiteral("KEY-A\nKEY-B"));
        live.store.editSettings([](Settings& settings) { settings.accent = QStringLiteral("rose"); });
        Template added{QString(), QStringLiteral("Новый"), QStringLiteral("текст"), QStringLiteral("2"), {}};
        live.store.saveTemplate(added);
        const AppState before = live.store.state();
        const int polls = live.requestCount("/runner/");

        live.store.disconnectLive();

        const AppState& state = live.store.state();
        QCOMPARE(state.chats, demo.chats);
        QCOMPARE(state.lots, demo.lots);
        QCOMPARE(state.orders, demo.orders);
        QCOMPARE(state.account, demo.account);
        // With no refused message waiting, nothing of the session's dialogs is carried over and
        // the messages are exactly the demo's.
        QCOMPARE(state.messages, demo.messages);
        QCOMPARE(state.mode, QStringLiteral("demo"));
        QCOMPARE(state.settings, before.settings);
        QCOMPARE(state.templates, before.templates);
        QCOMPARE(state.rules, before.rules);
        QCOMPARE(state.stock, before.stock);
        // The dialog that was open does not exist in the demo, so the demo's first one is opened.
        QCOMPARE(live.store.selectedChat(), std::optional<QString>(QStringLiteral("d1")));
        QCOMPARE(live.store.liveMode(), LiveMode::demo());
        QCOMPARE(live.store.loginState(), LoginState::idle());
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Демо-режим")));
        QCOMPARE(live.store.toastIcon(), QStringLiteral("wand.and.stars"));
        QCOMPARE(live.store.toastTint(), QStringLiteral("blue"));
        QCOMPARE(live.keychain.items.value(QStringLiteral("golden_key")), live.seller.key);  // not deleted

        // The loop ends at its next wake-up without asking anything.
        live.manual.setNow(live.manual.now().addSecs(60));
        // The clock has jumped 60 seconds, well past the loop's five-second pause, so a loop that
        // had not ended would poll now.
        live.advance(0ms);
        QTest::qWait(50);
        QCOMPARE(live.requestCount("/runner/"), polls);
        QCOMPARE(*savedStateFile(), state);
    }

    void disconnectWithoutDemoDataKeepsTheState()
    {
        StoreTestLive live;
        live.store.setDemoSource(noDemoData);
        QVERIFY(live.connect());
        const AppState before = live.store.state();
        // Moves away from the first dialog, so that the return to it after disconnecting can be
        // seen.
        live.store.setSelectedChat(kMaria);

        live.store.disconnectLive();

        QCOMPARE(live.store.state(), before);
        // The state's mode tells whose data this is, while liveMode() tells whether a session is
        // running. With no demo to load the two differ: live data, no connection.
        QCOMPARE(live.store.state().mode, QStringLiteral("live"));
        QCOMPARE(live.store.selectedChat(), std::optional<QString>(kKirill));
        QCOMPARE(live.store.liveMode(), LiveMode::demo());
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Демо-режим")));
    }

    // --- the live world and the demo world apart ------------------------------------------------

    void startWithAnEarlierSessionsDataIsNotConnected()
    {
        // What a live session leaves in the state file, read at the next start.
        StoreTestLive earlier;
        QVERIFY(earlier.connect());
        AppState left = earlier.store.state();
        // An issued count other than 0, to show further down whether the next connection resets
        // it.
        left.stock[QStringLiteral("31337002")] = Stock{3, {QStringLiteral("K-1")}};

        StoreTestLive live(left);
        // The state that holds an earlier session's data without a connection, which liveMode()
        // alone does not tell from the demo.
        QVERIFY(live.store.offlineLive());
        QCOMPARE(live.store.liveMode(), LiveMode::demo());
        live.store.setPrice(QStringLiteral("31337001"), 1600);
        live.store.raise(QStringLiteral("Steam"));
        // Long enough for a delayed request to go out, but short of the three seconds after which
        // other tests count a toast as gone.
        live.advance(2s);
        QTest::qWait(20);
        QCOMPARE(live.server.requests().size(), 0);
        QCOMPARE(live.store.toast(), std::optional<QString>(AppStore::staysLocalText()));
        QCOMPARE(live.store.toastTint(), QStringLiteral("amber"));

        QVERIFY(live.connect());
        // Connecting ends this state, and from here on changes to lots are sent again.
        QVERIFY(!live.store.offlineLive());
        // The session's own count of issued keys is not the demo's: it stays.
        QCOMPARE(live.store.state().stock.value(QStringLiteral("31337002")).delivered, 3);
        // The same kind of edit that stayed local before now has to reach the marketplace's second
        // lot.
        live.store.setAmount(QStringLiteral("31337002"), 5);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.seller.lots[1].amount == 5; }));
    }

    void simulatedMessagesNeverReachLiveData_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("an earlier session's data") << false;
    }
    void simulatedMessagesNeverReachLiveData()
    {
        QFETCH(bool, connected);
        StoreTestLive live;
        QVERIFY(live.connect());
        // An error mode leaves the live data in place with no session behind it, the second case
        // in which a made-up message must not be added.
        if (!connected)
            live.store.setLiveMode(LiveMode::error(QStringLiteral("нет связи")));
        live.advance(3s);
        const AppState before = live.store.state();

        live.store.simulateIncoming();

        QCOMPARE(live.store.state(), before);
        QVERIFY(!live.store.toast());
    }

    void resetWhileConnectedEndsTheSessionAndKeepsItsData()
    {
        StoreTestLive live;
        const AppState demo = demoData();
        live.store.setDemoSource([demo] { return std::optional<QByteArray>(demo.encode()); });
        QVERIFY(live.connect());
        live.advance(3s);
        // A copy taken before the reset; the backup file and the imported state are both compared
        // with it.
        const AppState session = live.store.state();
        const int polls = live.requestCount("/runner/");

        live.store.resetDemo();

        QCOMPARE(live.store.liveMode(), LiveMode::demo());
        QCOMPARE(live.store.state().lots, demo.lots);
        // The data is now the demo's, so the state does not count as an earlier session's.
        QVERIFY(!live.store.offlineLive());
        // A demo lot switched now goes nowhere, and the loop does not wake again.
        live.store.toggleLot(QStringLiteral("demo-lot"));
        live.manual.setNow(live.manual.now().addSecs(60));
        live.advance(0ms);
        QTest::qWait(50);
        QCOMPARE(live.requestCount("/runner/"), polls);
        QCOMPARE(live.requestCount("/lots/offerSave"), 0);

        // The session's data was kept aside and reads back as a backup: an earlier session's data.
        const QStringList kept = QDir(QFileInfo(live.home.stateFile()).absolutePath())
                                     .entryList({QStringLiteral("state.json.before-reset-*")}, QDir::Files);
        // One file in all: the reset keeps a single copy and does not write over the state file's
        // own name.
        QCOMPARE(kept.size(), 1);
        const QString path = QFileInfo(live.home.stateFile()).absolutePath() + u'/' + kept.constFirst();
        // Takes the place of the file dialog, so that readBackup() opens the file just found.
        live.store.setOpenPathChooser([path] { return path; });
        const std::optional<AppState> backup = live.store.readBackup();
        QVERIFY(backup);
        // Reading hands the state back; it is importState() below that puts it into the store.
        QCOMPARE(*backup, session);
        live.store.importState(*backup);
        QCOMPARE(live.store.state(), session);
        // Live data is back but the session is not, so the store treats it like an earlier
        // session's.
        QVERIFY(live.store.offlineLive());
        QCOMPARE(live.requestCount("/lots/offerSave"), 0);
    }

    void reconnectingReplacesTheLoop()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        QVERIFY(live.connect());
        // Each connection starts its own loop. The older one cannot be seen to end yet, as it is
        // still asleep.
        QCOMPARE(live.clock.started(5000ms), 2);

        // Both pauses are due in this pass, so a first loop that had not noticed the new
        // connection would make the count below 2.
        QVERIFY(live.nextPass());

        // Only the newer loop polls; the older one ended when it woke.
        QCOMPARE(live.requestCount("/runner/"), 1);
    }
};

QTEST_GUILESS_MAIN(TestLiveSession)
#include "TestLiveSession.moc"
