// One whole working session against the fake marketplace: connect, open a dialog, receive a
// polled message, answer it, change a price, switch a lot off, raise everything, complete an
// order and go back to the demo. Each step is checked in the store, in the saved file and in the
// toast, the way the seller would meet it.

#include "StoreTestLive.h"

#include "model/Fmt.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kMaria = QStringLiteral("90377420");
const QString kAccount = QStringLiteral("31337001");
const QString kOrder = QStringLiteral("KD7QX2M4");

const Lot* lotOf(const AppState& state, const QString& id)
{
    for (const Lot& lot : state.lots)
        if (lot.id == id)
            return &lot;
    return nullptr;
}

const Chat* chatOf(const AppState& state, const QString& node)
{
    for (const Chat& chat : state.chats)
        if (chat.node == node)
            return &chat;
    return nullptr;
}

const Order* orderOf(const AppState& state, const QString& id)
{
    for (const Order& order : state.orders)
        if (order.id == id)
            return &order;
    return nullptr;
}

}  // namespace

class TestLiveWholeSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wholeSession()
    {
        StoreTestLive live;
        AppStore& store = live.store;
        const AppState local = store.state();
        const auto toastIs = [&](const QString& text) { return store.toast() == std::optional<QString>(text); };
        const auto saved = [&] {
            live.advance(150ms);
            return savedStateFile().value_or(AppState());
        };

        // Connect.
        QVERIFY(live.connect());
        QVERIFY(toastIs(QStringLiteral("Подключено: TarvelloSeller")));
        QCOMPARE(saved().mode, QStringLiteral("live"));

        // Open Maria's dialog, as the chats screen does.
        store.setSelectedChat(kMaria);
        store.markRead(kMaria);
        QVERIFY(live.run(store.ensureMessages(kMaria, false)));
        QCOMPARE(store.activeMessages().size(), 2);
        QCOMPARE(chatOf(store.state(), kMaria)->unread, 0);
        QCOMPARE(saved().messages.value(kMaria).size(), 2);

        // A new message arrives and the next pass picks it up.
        live.seller.dialogs[1].messages.append({3320, 6120345, QStringLiteral("мария смирнова"),
                                                QStringLiteral("А скидка ещё действует?"),
                                                QStringLiteral("01.03.2026 15:00:04")});
        QVERIFY(live.nextPass());
        QCOMPARE(store.activeMessages().constLast().text, QStringLiteral("А скидка ещё действует?"));
        QCOMPARE(chatOf(store.state(), kMaria)->lastMessage, QStringLiteral("А скидка ещё действует?"));
        QCOMPARE(saved().messages.value(kMaria).size(), 3);

        // Answer it; the marketplace's copy and the buyer's reply replace the local one.
        store.setComposer(QStringLiteral("Да, до конца недели."));
        store.send();
        QCOMPARE(store.activeMessages().constLast().text, QStringLiteral("Да, до конца недели."));
        QVERIFY(StoreTestLive::spinUntil(
            [&] { return store.activeMessages().constLast().text == u"Хорошо, тогда оформлю заказ."; }));
        QCOMPARE(store.activeMessages().size(), 5);
        QCOMPARE(saved().messages.value(kMaria).size(), 5);

        // Change a price: one save after a quiet 0.8 s.
        store.setPrice(kAccount, 1450);
        QCOMPARE(saved().lots.size(), 4);
        QCOMPARE(lotOf(savedStateFile().value(), kAccount)->price, 1450.0);
        live.advance(700ms);
        QVERIFY(StoreTestLive::spinUntil([&] { return toastIs(QStringLiteral("Цена сохранена на FunPay")); }));
        QCOMPARE(live.seller.lots[0].price, 1450);

        // Switch the lot off.
        store.toggleLot(kAccount);
        QVERIFY(toastIs(QStringLiteral("AR 58, 12 пятизвёздочных, Фурина C2: выключен")));
        QVERIFY(StoreTestLive::spinUntil([&] { return !live.seller.lots[0].active; }));
        QVERIFY(!lotOf(saved(), kAccount)->active);

        // Raise everything still active.
        const QString raisedAt = Fmt::nowIso();
        store.raiseAll();
        QVERIFY(toastIs(QStringLiteral("Поднято лотов: 2")));
        QVERIFY(StoreTestLive::spinUntil([&] {
            live.passRaisePauses();
            return toastIs(QStringLiteral("Предложения подняты."));
        }));
        QCOMPARE(live.seller.raises.size(), 4);  // two games, each asked which categories first
        const AppState afterRaise = saved();
        QCOMPARE(afterRaise.autoLog.constFirst().text, QStringLiteral("Поднято 2 лота вручную"));
        QCOMPARE(afterRaise.settings.autobump.lastRunAt, std::optional<QString>(raisedAt));
        QCOMPARE(lotOf(afterRaise, QStringLiteral("31337002"))->raisedAt, raisedAt);
        QVERIFY(lotOf(afterRaise, kAccount)->raisedAt != raisedAt);

        // Complete the paid order.
        store.updateOrder(kOrder, QStringLiteral("completed"));
        QVERIFY(toastIs(QStringLiteral("Заказ #KD7QX2M4: Завершён")));
        QCOMPARE(store.showOrder()->status, QStringLiteral("completed"));
        QVERIFY(StoreTestLive::spinUntil([&] { return live.seller.orders[0].status == u"completed"; }));
        QCOMPARE(orderOf(saved(), kOrder)->status, QStringLiteral("completed"));

        // Back to the demo: the seller's own settings, templates, rules and stock stay.
        store.disconnectLive();
        QVERIFY(toastIs(QStringLiteral("Демо-режим")));
        QCOMPARE(store.liveMode(), LiveMode::demo());
        const AppState demo = saved();
        QCOMPARE(demo, store.state());
        QVERIFY(!chatOf(demo, kMaria));
        QCOMPARE(demo.templates, local.templates);
        QCOMPARE(demo.rules, local.rules);
        // The queued keys stay; the count of issued keys began again with the live session.
        QCOMPARE(demo.stock.keys(), local.stock.keys());
        for (auto it = local.stock.cbegin(); it != local.stock.cend(); ++it)
            QCOMPARE(demo.stock.value(it.key()), (Stock{0, it->keys}));
        QCOMPARE(demo.settings.autobump.lastRunAt, afterRaise.settings.autobump.lastRunAt);
    }
};

QTEST_GUILESS_MAIN(TestLiveWholeSession)
#include "TestLiveWholeSession.moc"
