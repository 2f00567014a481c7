// Automation against the fake marketplace in virtual time: keys for paid orders exactly once
// (through failures and a store destroyed mid-send), the fallback, trial mode, and the automatic
// replies a buyer gets in live mode, and what the seller's phone hears of the keys.

#include "FakeTelegram.h"
#include "LockedFolder.h"
#include "StoreTestLive.h"

#include "automation/AutomationEngine.h"
#include "channels/OutsideChannels.h"
#include "channels/TelegramOutbox.h"
#include "marketplace/Keychain.h"
#include "model/Fmt.h"
#include "storage/Storage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kCrystals = QStringLiteral("31337002");  // "Благословение полой луны — моментально"
const QString kAccountLot = QStringLiteral("31337001");
const QString kKirill = QStringLiteral("90211873");
// No key is part of another one's text, so a plain substring search can tell them apart. The tests
// expect the queue to be served from the front: an order for two pieces takes K-1 and K-2 and
// leaves K-3 to K-5, which is `kKeys.mid(2)`.
const QStringList kKeys = {"K-1", "K-2", "K-3", "K-4", "K-5"};

// Nothing but the id and the mark is filled in. The id has to be the marketplace's own, because
// the queues in shop() are stored under the same id.
Lot marked(const QString& id)
{
    Lot lot;
    lot.id = id;
    lot.autoDelivery = true;  // the seller's mark; the live reading keeps it
    return lot;
}

// The state a store starts from, with both lots marked and both with a queue. `keys` cuts the
// crystals' queue from the front, so 1 leaves just K-1 and an order for two pieces cannot be
// filled.
AppState shop(const QString& mode = QStringLiteral("on"), qsizetype keys = 5)
{
    AppState state = StoreTestLive::localState();
    // With auto-raise off, the requests in a test come from connecting, reading and automation,
    // not from raising lots.
    state.settings.autobump.enabled = false;
    state.settings.automationMode = mode;
    // This is 14:59 Moscow time. The account's open order, paid at 10:20 Moscow time, falls before
    // it and must get no keys, which the "before" situation of whatGetsNoKeys() checks.
    state.settings.automationSince = QStringLiteral("2026-03-01T11:59:00Z");
    state.settings.autodelivery.enabled = true;
    state.settings.autodelivery.fallbackText = QStringLiteral("Ключи закончились, {username}, выдам вручную");
    // The crystals have to stay first: the "unmarked" situation takes the mark off `lots.first()`
    // and then expects an order for the crystals to get nothing.
    state.lots = {marked(kCrystals), marked(kAccountLot)};
    state.stock.insert(kCrystals, Stock{0, kKeys.mid(0, keys)});
    state.stock.insert(kAccountLot, Stock{0, {QStringLiteral("ACC-1")}});
    return state;
}

// The path alone is not enough, since the poll of the open dialog goes to /runner/ too. A message
// is told from a poll by the action named in the `request` field.
bool isSend(const FakeRequest& request)
{
    return request.path == u"/runner/" && request.formValue(QStringLiteral("request")).contains(u"chat_message");
}

// A store, its live session and the automation engine on one fake marketplace. The tests act as
// buyers through `live.seller`, move the live loop on with passUntil() or passes(), then compare
// what reached the marketplace (said(), sends()) with what the store wrote down (record(), the
// stock and the log).
class Rig {
public:
    explicit Rig(AppState state)
        : live(std::move(state)), engine(std::make_unique<AutomationEngine>(live.store, live.session))
    {
    }

    // Both conditions must hold at the same moment: an idle engine alone does not show that the
    // store's requests have been answered, and a store with nothing in flight does not show that
    // the engine has finished its run.
    bool settle()
    {
        return StoreTestLive::spinUntil([&] { return engine->idle() && live.store.liveActionsInFlight() == 0; });
    }
    // Passes of the live loop until `done`, at most `limit` of them.
    bool passUntil(const std::function<bool()>& done, int limit = 30)
    {
        for (int i = 0; i < limit && !done(); ++i)
            if (!live.nextPass() || !settle())
                return false;
        return done();
    }
    // For showing that nothing more happens: the caller runs a few extra passes and then checks
    // that the counts have not moved. A failed QVERIFY here marks the test as failed but returns
    // from this helper alone.
    void passes(int count)
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(live.nextPass() && settle());
    }
    // What the seller said in a dialog on the marketplace.
    QStringList said(const QString& node) const
    {
        QStringList texts;
        for (const FakeMarketplaceSeller::Dialog& dialog : live.seller.dialogs)
            if (dialog.node == node)
                for (const FakeMarketplaceSeller::Message& message : dialog.messages)
                    if (message.author == live.seller.userId)
                        texts << message.text;
        return texts;
    }
    QStringList saidWith(const QString& node, const QString& part) const { return said(node).filter(part); }
    // Counts attempts and not deliveries: a message that a gate answered itself, with an error or
    // an empty body, is counted like one that was taken.
    int sends() const
    {
        const QList<FakeRequest>& all = live.server.requests();
        return int(std::count_if(all.cbegin(), all.cend(), isSend));
    }
    // The pointer leads into the store's own list and is good only until that list changes, so the
    // tests look the record up again after every pass. Null means that no keys were reserved for
    // the order and no fallback was recorded.
    const Delivery* record(const QString& orderId) const
    {
        for (const Delivery& delivery : live.store.state().deliveries)
            if (delivery.orderId == orderId)
                return &delivery;
        return nullptr;
    }

    // The engine is built on the store and the session inside `live`, so `live` must be declared
    // first: members are built in this order and destroyed in the opposite one. The engine sits
    // behind a pointer so that a test can destroy it before the store.
    StoreTestLive live;
    std::unique_ptr<AutomationEngine> engine;
};

}  // namespace

// Every test builds its own Rig, so no queue, dialog or log passes from one test to the next. An
// order is paid on the marketplace's side and reaches the store through the live loop, as a real
// one would.
class TestLiveKeyDelivery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPaidOrderGetsItsKeysOnce_data()
    {
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<bool>("whileClosed");  // paid before the program connected
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("one piece, in the open dialog") << "Kirill_PRO" << 1 << false << QStringList{"K-1"};
        QTest::newRow("three pieces") << "Kirill_PRO" << 3 << false << QStringList{"K-1", "K-2", "K-3"};
        QTest::newRow("a buyer in another dialog") << "мария смирнова" << 2 << false << QStringList{"K-1", "K-2"};
        QTest::newRow("a new buyer") << "new_buyer" << 1 << false << QStringList{"K-1"};
        QTest::newRow("paid while the program was closed") << "мария смирнова" << 1 << true << QStringList{"K-1"};
    }
    void aPaidOrderGetsItsKeysOnce()
    {
        QFETCH(QString, buyer);
        QFETCH(int, pieces);
        QFETCH(bool, whileClosed);
        QFETCH(QStringList, keys);
        Rig rig(shop());
        if (whileClosed)
            rig.live.seller.payOrder(QStringLiteral("NEWORD01"), buyer, 1, pieces);
        QVERIFY(rig.live.connect());
        QVERIFY(rig.settle());
        rig.live.advance(60s);
        if (!whileClosed)
            rig.live.seller.payOrder(QStringLiteral("NEWORD01"), buyer, 1, pieces);
        // The record appears when the keys are reserved, which is before the marketplace has
        // answered. The settling after it is what makes "sent" a fair thing to expect below.
        QVERIFY(rig.passUntil([&] { return rig.record(QStringLiteral("NEWORD01")); }));
        QVERIFY(rig.settle());

        const QString node = rig.record(QStringLiteral("NEWORD01"))->node;
        // The keys make one message. The dialogs of Kirill and of the second buyer already hold
        // one from the seller, so the total is 1 + 1 = 2 there and 1 for a new buyer. A split or
        // repeated message would raise it.
        QCOMPARE(rig.said(node).size(), 1 + (node == kKirill) + (buyer == u"мария смирнова"));
        // `value(0)` gives an empty string when no message matched, so the comparison below fails
        // and prints both texts instead of reading past the end of the list.
        const QString message = rig.saidWith(node, QStringLiteral("Спасибо за покупку")).value(0);
        QCOMPARE(message,
                 QStringLiteral("Спасибо за покупку, ") + buyer + QStringLiteral("! Ваш ключ:\n") + keys.join('\n'));
        const Delivery& delivery = *rig.record(QStringLiteral("NEWORD01"));
        QCOMPARE(delivery.state, QStringLiteral("sent"));
        QCOMPARE(delivery.keys, keys);
        const Stock stock = rig.live.store.state().stock.value(kCrystals);
        // The counter goes up by keys and not by orders: one order for three pieces makes it 3.
        QCOMPARE(stock.delivered, qint64(pieces));
        QCOMPARE(stock.keys, kKeys.mid(pieces));
        const auto entry = std::find_if(rig.live.store.state().autoLog.cbegin(), rig.live.store.state().autoLog.cend(),
                                        [](const LogEntry& e) { return e.kind == u"delivery"; });
        QVERIFY(entry != rig.live.store.state().autoLog.cend());
        QCOMPARE(entry->orderId, QStringLiteral("NEWORD01"));
        // The log and the toast name the order and the count, never a key.
        for (const LogEntry& e : rig.live.store.state().autoLog)
            for (const QString& key : kKeys)
                QVERIFY2(!e.text.contains(key), qPrintable(e.text));
        for (const QString& key : kKeys)
            QVERIFY(!rig.live.store.toast().value_or(QString()).contains(key));
        // Under three keys left, the seller hears of it once.
        const QList<LogEntry>& log = rig.live.store.state().autoLog;
        const auto low = std::count_if(log.cbegin(), log.cend(), [](const LogEntry& e) { return e.kind == u"stock"; });
        // Of these rows only the one with three pieces gets there: 5 - 3 = 2 keys are left, while
        // two pieces leave 5 - 2 = 3, which is not yet under three.
        QCOMPARE(low, kKeys.size() - pieces < AutomationEngine::kLowStock ? 1 : 0);

        // A second reading of the same order, and passes after it, give nothing more.
        QVERIFY(rig.live.run(rig.live.store.refreshOrders()));
        rig.passes(4);
        QCOMPARE(rig.saidWith(node, QStringLiteral("Спасибо за покупку")).size(), 1);
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).keys, kKeys.mid(pieces));
    }

    // Each `situation` is a word that the test body turns into one change to the state or to the
    // marketplace. All else stays as in the case that does get keys, so that one change has to be
    // the reason for nothing being sent.
    void whatGetsNoKeys_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("logged");  // the start of the entry; empty: none
        QTest::newRow("an order paid before the switch") << "before"
                                                         << "";
        QTest::newRow("no dialog for the buyer") << "no dialog"
                                                 << "Заказ #NEWORD01: не найден диалог";
        QTest::newRow("delivery switched off") << "disabled"
                                               << "";
        QTest::newRow("the lot not marked") << "unmarked"
                                            << "";
        QTest::newRow("automation off") << "off"
                                        << "";
        // Marked on the marketplace's page (its own key issuing), with no queue kept here.
        QTest::newRow("no queue here") << "no queue"
                                       << "";
    }
    void whatGetsNoKeys()
    {
        QFETCH(QString, situation);
        QFETCH(QString, logged);
        AppState state = shop(situation == u"off" ? QStringLiteral("off") : QStringLiteral("on"));
        if (situation == u"disabled")
            state.settings.autodelivery.enabled = false;
        if (situation == u"unmarked")
            state.lots.first().autoDelivery = false;
        if (situation == u"no queue")
            state.stock.remove(kCrystals);
        Rig rig(state);
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        if (situation == u"before") {
            // The account's open order was paid at 10:20 Moscow time, before the switch went on.
            QVERIFY(rig.settle());
        } else {
            rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("ghost"), 1, 1);
            // Taken away before the next pass, so the store sees the order but never a dialog to
            // write to. A newly opened dialog stands first in the list.
            if (situation == u"no dialog")
                rig.live.seller.dialogs.removeFirst();  // the new buyer's dialog, message and all
            // There will be no record to wait for, so the sign is the order itself at the head of
            // the store's list. Without this wait the checks below would also pass if the order
            // had never been read.
            QVERIFY(rig.passUntil([&] { return rig.live.store.state().orders.constFirst().id == u"NEWORD01"; }));
        }
        rig.passes(3);
        QCOMPARE(rig.sends(), 0);
        QVERIFY(rig.live.store.state().deliveries.isEmpty());
        // Asking for a lot without a queue gives an empty Stock, so "no queue" expects an empty
        // list. In the other situations all five keys must still be there, in their order.
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).keys, situation == u"no queue" ? QStringList() : kKeys);
        QCOMPARE(rig.live.store.state().stock.value(kAccountLot).keys, QStringList{"ACC-1"});
        const QList<LogEntry>& log = rig.live.store.state().autoLog;
        // With `logged` empty nothing is counted, because every text starts with an empty string
        // and would match.
        const auto told = std::count_if(log.cbegin(), log.cend(), [&](const LogEntry& e) {
            return !logged.isEmpty() && e.text.startsWith(logged);
        });
        // Exactly one entry, although the order was there to be read again in each of the three
        // later passes.
        QCOMPARE(told, logged.isEmpty() ? 0 : 1);
    }

    void anEmptyQueueSendsTheFallbackOnce()
    {
        // One key against two pieces: an order is filled whole or not at all. K-1 must still be in
        // the queue at the end, and the buyer gets the fallback text with the name put in, not
        // half of the goods.
        Rig rig(shop(QStringLiteral("on"), 1));
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 2);
        QVERIFY(rig.passUntil([&] { return rig.record(QStringLiteral("NEWORD01")); }));
        QVERIFY(rig.settle());
        rig.passes(3);
        QCOMPARE(rig.saidWith(kKirill, QStringLiteral("Ключи закончились")),
                 QStringList{"Ключи закончились, Kirill_PRO, выдам вручную"});
        QCOMPARE(rig.record(QStringLiteral("NEWORD01"))->state, QStringLiteral("fallback"));
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).keys, QStringList{"K-1"});
        QVERIFY(rig.live.store.state().autoLog.constFirst().text.startsWith(
            QStringLiteral("Заказ #NEWORD01: в очереди нет 2 ключа")));
        QCOMPARE(rig.live.store.toastTint(), QStringLiteral("red"));
    }

    // The phone hears of each order's keys by order and count, never the keys; trial mode tells it nothing.
    void thePhoneHearsOfKeysButNeverSeesThem_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("queued");
        QTest::addColumn<QString>("told");  // empty: nothing about keys
        QTest::newRow("issued") << "on" << 5 << "Ключи выданы: заказ #NEWORD01, 2 шт.";
        QTest::newRow("too few in the queue")
            << "on" << 1 << "Ключи не выданы: заказ #NEWORD01, 2 шт. — откройте Tarvello";
        QTest::newRow("trial") << "trial" << 5 << "";
    }
    void thePhoneHearsOfKeysButNeverSeesThem()
    {
        QFETCH(QString, mode);
        QFETCH(int, queued);
        QFETCH(QString, told);
        FakeTelegram telegram;
        qputenv("TARVELLO_TELEGRAM_ORIGIN", telegram.origin().toUtf8());
        AppState state = shop(mode, queued);
        state.settings.notifications = true;
        state.settings.notifications_channel.discord = QString::number(telegram.chatId);
        Rig rig(state);
        rig.live.keychain.items.insert(Keychain::telegramBotTokenAccount, telegram.token);
        // Declared after the rig and the fake Telegram, so it is destroyed before the store, the
        // session and the server it works with.
        OutsideChannels channels(rig.live.store, rig.live.session);
        channels.followAutomation(*rig.engine);

        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 2);
        // Trial mode never makes a record, so there the wait is for the new order together with
        // something in the log, and still no message sent. In the other modes a record comes in
        // either case, with the keys or with the fallback.
        QVERIFY(rig.passUntil([&] {
            return mode == u"trial" ? !rig.live.store.state().autoLog.isEmpty() && rig.sends() == 0 &&
                                          rig.live.store.state().orders.constFirst().id == u"NEWORD01"
                                    : rig.record(QStringLiteral("NEWORD01")) != nullptr;
        }));
        rig.passes(2);
        // The new order is told in every mode; it is the mark that the phone has heard all there is.
        QVERIFY(StoreTestLive::spinUntil([&] { return telegram.texts().size() >= (told.isEmpty() ? 1 : 2); }));
        // The text seen last may have been followed by another. Waiting until nothing is being
        // sent keeps a message too many from slipping in after the count.
        QVERIFY(StoreTestLive::spinUntil([&] { return !channels.telegramOutbox().sending(); }));
        // The word with its space starts both the text for issued keys and the one for keys not
        // issued, so either would be caught in the trial row, which expects neither.
        const QStringList aboutKeys = telegram.texts().filter(QStringLiteral("Ключи "));
        QCOMPARE(aboutKeys, told.isEmpty() ? QStringList{} : QStringList{told});
        for (const QString& text : telegram.texts())
            for (const QString& key : kKeys)
                QVERIFY2(!text.contains(key), qPrintable(text));
        qunsetenv("TARVELLO_TELEGRAM_ORIGIN");
    }

    void aFailedSendIsRetriedWithTheSameKeys()
    {
        Rig rig(shop());
        int refused = 0;
        rig.live.server.setGate([&](const FakeRequest& request) -> std::optional<FakeResponse> {
            // The order of the two conditions matters: polls stop at the first, so the counter
            // moves for messages alone. The first message gets the 503; for later ones the gate
            // returns nothing and the marketplace answers as usual.
            if (isSend(request) && refused++ == 0)
                return FakeResponse::empty(503);
            return std::nullopt;
        });
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 2);
        QVERIFY(rig.passUntil([&] { return refused > 0; }));
        QVERIFY(rig.settle());
        QCOMPARE(rig.record(QStringLiteral("NEWORD01"))->state, QStringLiteral("reserved"));
        // A failed send does not put the keys back. K-1 and K-2 stay with the order as reserved,
        // and the queue goes on from K-3; returned to the queue, they could go to the next buyer
        // while the first message might still have arrived.
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).keys, kKeys.mid(2));
        QVERIFY(rig.live.store.state().autoLog.constFirst().text.startsWith(
            QStringLiteral("Заказ #NEWORD01: ключи не отправлены")));

        // Another order comes meanwhile: it never gets the reserved keys.
        rig.live.seller.payOrder(QStringLiteral("NEWORD02"), QStringLiteral("Kirill_PRO"), 1, 1);
        // The retry need not come in the very next pass, so it gets up to 20. By then the second
        // order is known to the store as well and could have taken the wrong keys.
        QVERIFY(rig.passUntil([&] { return rig.record(QStringLiteral("NEWORD01"))->state == u"sent"; }, 20));
        QVERIFY(rig.passUntil([&] { return rig.record(QStringLiteral("NEWORD02")); }, 20));
        QVERIFY(rig.settle());
        QCOMPARE(rig.saidWith(kKirill, QStringLiteral("K-1\nK-2")).size(), 1);
        QCOMPARE(rig.record(QStringLiteral("NEWORD01"))->keys, (QStringList{"K-1", "K-2"}));
        QCOMPARE(rig.record(QStringLiteral("NEWORD02"))->keys, QStringList{"K-3"});
        // 2 keys for the first order and 1 for the second. The refused attempt adds nothing, or
        // this would be 5.
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).delivered, qint64(3));
    }

    // Without the record on disk a crash could hand the keys out twice: nothing goes, the seller
    // is told once, and the order gets its keys once the file can be written again.
    void anUnwritableFileSendsNothingUntilItIsWritten()
    {
        Rig rig(shop());
        QVERIFY(rig.live.connect());
        // The connection has to finish its own work before the folder is locked, so that the
        // failure met below belongs to the order.
        QVERIFY(rig.settle());
        rig.live.advance(60s);
        // Held by a pointer so that the folder can be unlocked in the middle of the test and not
        // just at its end.
        auto lock = std::make_unique<LockedFolder>(Storage::dir());
        if (!lock->locked())
            QSKIP("this file system lets the test user change any folder");
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 1);
        const auto told = [&] {
            const QList<LogEntry>& log = rig.live.store.state().autoLog;
            return std::count_if(log.cbegin(), log.cend(), [](const LogEntry& e) {
                return e.text.startsWith(QStringLiteral("Заказ #NEWORD01: не удалось записать файл состояния"));
            });
        };
        QVERIFY(rig.passUntil([&] { return told() > 0; }));
        rig.passes(3);
        QCOMPARE(told(), 1);
        QCOMPARE(rig.sends(), 0);
        // A reservation that could not be written is undone as a whole: no record stays in memory
        // and K-1 is back at the head of the queue, so the later attempt starts from the same
        // state as the first.
        QVERIFY(!rig.record(QStringLiteral("NEWORD01")));
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).keys, kKeys);

        lock.reset();
        // The failed attempts may have put the next one off. Moving the clock by the longest retry
        // gets past that wait, so the passes below can find the order due.
        rig.live.advance(AutomationEngine::kLongestRetry);
        QVERIFY(rig.passUntil([&] {
            const Delivery* delivery = rig.record(QStringLiteral("NEWORD01"));
            return delivery && delivery->state == u"sent";
        }));
        QCOMPARE(rig.saidWith(kKirill, QStringLiteral("K-1")).size(), 1);
        QCOMPARE(rig.sends(), 1);
    }

    // Automation turned off (the phone's /pause) while one order's keys are on their way: the
    // orders after it in the same run get nothing, neither keys nor the fallback text.
    void switchedOffMidRunIssuesNothingMore()
    {
        // One key for two orders is the point: after the first order takes K-1, the second would
        // get the fallback text, so a single send at the end rules out both kinds of message.
        Rig rig(shop(QStringLiteral("on"), 1));
        bool switched = false;
        rig.live.server.setGate([&](const FakeRequest& request) -> std::optional<FakeResponse> {
            if (isSend(request) && !switched) {
                switched = true;
                // Switched from inside the server's handling of the first message, when its keys
                // are already reserved and on their way. The gate then lets that message through,
                // so the order in hand is finished and just the one after it is stopped.
                rig.live.store.setAutomationMode(QStringLiteral("off"));
            }
            return std::nullopt;
        });
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 1);
        rig.live.seller.payOrder(QStringLiteral("NEWORD02"), QStringLiteral("мария смирнова"), 1, 1);
        QVERIFY(rig.passUntil([&] { return switched; }));
        QVERIFY(rig.settle());
        rig.passes(3);
        QCOMPARE(rig.sends(), 1);
        QCOMPARE(rig.live.store.state().deliveries.size(), 1);
        QCOMPARE(rig.live.store.state().deliveries.constFirst().keys, QStringList{"K-1"});
        QVERIFY(rig.live.store.state().stock.value(kCrystals).keys.isEmpty());
    }

    // The store goes away between taking the keys and the marketplace's answer; a new one starts
    // from the state file. The buyer's dialog decides whether the keys go out again.
    void aStoreGoneMidSendNeverSendsTwice_data()
    {
        QTest::addColumn<bool>("arrived");  // the marketplace got the message before the store went
        QTest::newRow("the message had arrived") << true;
        QTest::newRow("the message had not arrived") << false;
    }
    void aStoreGoneMidSendNeverSendsTwice()
    {
        QFETCH(bool, arrived);
        Rig rig(shop());
        bool held = false;
        rig.live.server.setGate([&](const FakeRequest& request) -> std::optional<FakeResponse> {
            // Only the first message is held. The one that the second store may send later goes
            // through to the marketplace, which is how the row where nothing had arrived gets its
            // keys after all.
            if (!isSend(request) || held)
                return std::nullopt;
            held = true;
            if (arrived) {
                // Taken in, but the answer never reaches the client.
                const QString text = QJsonDocument::fromJson(request.formValue(QStringLiteral("request")).toUtf8())
                                         .object()
                                         .value(QStringLiteral("data"))
                                         .toObject()
                                         .value(QStringLiteral("content"))
                                         .toString();
                rig.live.seller.dialogs.first().messages.append({9000, rig.live.seller.userId, rig.live.seller.userName,
                                                                 text, QStringLiteral("01.03.2026 15:01:00")});
            }
            // Both rows give the client the same late and empty answer. The one difference between
            // them is the buyer's dialog, so that is all the new store has to decide by.
            return FakeResponse::empty(200).delayed(3000);
        });
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 2);
        QVERIFY(rig.passUntil([&] { return held; }));

        // On disk before the message left.
        const std::optional<AppState> onDisk = savedStateFile();
        QVERIFY(onDisk);
        QCOMPARE(onDisk->deliveries.size(), 1);
        QCOMPARE(onDisk->deliveries.constFirst().state, QStringLiteral("reserved"));
        QCOMPARE(onDisk->deliveries.constFirst().keys, (QStringList{"K-1", "K-2"}));
        QCOMPARE(onDisk->stock.value(kCrystals).keys, kKeys.mid(2));

        // Users go before what they use: the engine works with the session and the store, and the
        // session with the store. From here on record(), settle() and the passes of the rig must
        // not be called; said() and sends() read just the marketplace and still work.
        rig.engine.reset();
        rig.live.sessionPointer.reset();
        rig.live.storePointer.reset();

        // Read again after the store has gone, so the second store starts from the last thing the
        // first one left on disk.
        std::optional<AppState> saved = savedStateFile();
        QVERIFY(saved);
        StoreTestHarness store(*saved);
        LiveSession session(store);
        session.setWindowShown(true);
        // Made before connecting, so that it is already there when the first orders and dialogs
        // come in and can take up the reserved delivery.
        AutomationEngine engine(store, session);
        QVERIFY(rig.live.run(store.connectLive(rig.live.seller.key)));
        QVERIFY(StoreTestLive::spinUntil([&] {
            return engine.idle() && store.liveActionsInFlight() == 0 &&
                   store.state().deliveries.constFirst().state == u"sent";
        }));
        QCOMPARE(rig.saidWith(kKirill, QStringLiteral("K-1\nK-2")).size(), 1);
        // The saved queue already lacks K-1 and K-2. Finishing the delivery must use the keys in
        // the record; taking new ones would leave K-5 alone here.
        QCOMPARE(store.state().stock.value(kCrystals).keys, kKeys.mid(2));
        QCOMPARE(store.state().stock.value(kCrystals).delivered, qint64(2));
        // The held message counts as one. If it had arrived, the new store finds it in the dialog
        // and marks the order sent without another; if not, it sends the same keys again, which
        // makes 2.
        QCOMPARE(rig.sends(), arrived ? 1 : 2);
    }

    void trialModeSendsNothingAndMovesNoKey()
    {
        AppState state = shop(QStringLiteral("trial"));
        state.settings.autoresponder.enabled = true;
        // The rule's text is the stem of a word, so it is found inside "скидка" in the buyer's
        // question. The log names the rule by this text and not by its reply.
        state.rules = {
            Rule{QStringLiteral("r1"), true, QStringLiteral("скидк"), QStringLiteral("Скидка 5%"), false, 0}};
        Rig rig(state);
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.payOrder(QStringLiteral("NEWORD01"), QStringLiteral("Kirill_PRO"), 1, 1);
        rig.live.seller.buyerWrites(kKirill, QStringLiteral("А скидка будет?"));
        QVERIFY(rig.passUntil([&] { return rig.live.store.state().orders.constFirst().id == u"NEWORD01"; }));
        rig.passes(3);
        QCOMPARE(rig.sends(), 0);
        QVERIFY(rig.live.store.state().deliveries.isEmpty());
        QCOMPARE(rig.live.store.state().stock.value(kCrystals).keys, kKeys);
        QStringList trial;
        for (const LogEntry& entry : rig.live.store.state().autoLog)
            if (entry.text.startsWith(QStringLiteral("Проба: ")))
                trial << entry.text;
        // One entry for the order and one for the buyer's message. Both could be met again in the
        // later passes, so a trial that forgot what it had told would give more than two.
        QCOMPARE(trial.size(), 2);
        QVERIFY(trial.contains(QStringLiteral("Проба: Выдал бы 1 ключ по заказу #NEWORD01 · Kirill_PRO")));
        QVERIFY(trial.contains(QStringLiteral("Проба: Автоответ «скидк» · Kirill_PRO")));
    }

    void aBuyerGetsTheRuleAndANewBuyerTheGreeting()
    {
        AppState state = shop();
        state.settings.autoresponder =
            AutoResponder{true, true, true, 10, QStringLiteral("00:00"), QStringLiteral("00:00")};
        state.rules = {Rule{QStringLiteral("r1"), true, QStringLiteral("скидк"),
                            QStringLiteral("Скидка 5%, {username}"), false, 0}};
        // The test pays an order just to have a dialog opened. With delivery off, no message about
        // keys can land there, and the greeting can be compared as the whole of what the seller
        // said.
        state.settings.autodelivery.enabled = false;
        Rig rig(state);
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.buyerWrites(kKirill, QStringLiteral("А скидка будет?"));
        QVERIFY(rig.passUntil([&] { return !rig.saidWith(kKirill, QStringLiteral("Скидка 5%")).isEmpty(); }));
        QCOMPARE(rig.saidWith(kKirill, QStringLiteral("Скидка 5%")), QStringList{"Скидка 5%, Kirill_PRO"});

        // A buyer who has never written: the marketplace opens a dialog when the order is paid.
        rig.live.seller.payOrder(QStringLiteral("NEWORD09"), QStringLiteral("fresh_buyer"), 0, 1);
        const QString node = rig.live.seller.dialogs.constFirst().node;
        // The text has nothing of the rule's "скидк" in it, so the answer has to be the greeting
        // and not the discount.
        rig.live.seller.buyerWrites(node, QStringLiteral("Здравствуйте"));
        QVERIFY(rig.passUntil([&] { return !rig.said(node).isEmpty(); }));
        QVERIFY(rig.settle());
        QCOMPARE(rig.said(node), QStringList{"Здравствуйте, fresh_buyer! Я на связи и скоро отвечу."});
    }

    // The pause is kept apart from the dialogs, so the connection's fresh dialog list keeps it.
    void aPausedDialogStaysPausedThroughTheConnection()
    {
        AppState state = shop();
        state.settings.autoresponder =
            AutoResponder{true, true, true, 0, QStringLiteral("00:00"), QStringLiteral("00:00")};
        state.rules = {
            Rule{QStringLiteral("r1"), true, QStringLiteral("скидк"), QStringLiteral("Скидка 5%"), false, 0}};
        state.pausedChats = {kKirill};
        Rig rig(state);
        QVERIFY(rig.live.connect());
        rig.live.advance(60s);
        rig.live.seller.buyerWrites(kKirill, QStringLiteral("А скидка будет?"));
        // The same question goes to a dialog that is not paused. Its answer shows that the rule
        // works and that the questions have been read; without it, silence in the paused dialog
        // would prove nothing.
        rig.live.seller.buyerWrites(QStringLiteral("90377420"), QStringLiteral("А скидка будет?"));
        QVERIFY(rig.passUntil(
            [&] { return !rig.saidWith(QStringLiteral("90377420"), QStringLiteral("Скидка")).isEmpty(); }));
        // More passes after the other dialog was answered, so a reply to the paused one that was
        // merely later would still be seen.
        rig.passes(2);
        QVERIFY(rig.live.store.isChatPaused(kKirill));
        QVERIFY(rig.saidWith(kKirill, QStringLiteral("Скидка")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLiveKeyDelivery)
#include "TestLiveKeyDelivery.moc"
