// Lot and order actions while connected: what reaches the fake marketplace, and what the seller
// sees when it does or does not take it.

#include "StoreTestLive.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The tests also reach these two lots by position in the fake seller's list: kAccount is
// live.seller.lots[0] and kCrystals is live.seller.lots[1]. Reordering the seller's lots breaks
// those checks even though the ids still match.
const QString kAccount = QStringLiteral("31337001");   // active, 1500 ₽, amount 1
const QString kCrystals = QStringLiteral("31337002");  // active, 329 ₽
const QString kWarning = QStringLiteral("exclamationmark.triangle.fill");

// Returns a pointer into the list held by state, or null when no lot has the id. The tests
// dereference the result in the same expression, so the id must exist and the state must outlive
// that expression.
const Lot* lotOf(const AppState& state, const QString& id)
{
    for (const Lot& lot : state.lots)
        if (lot.id == id)
            return &lot;
    return nullptr;
}

// Builds a save answer that reports its failure inside the JSON body. The message is pasted in
// without escaping, so it must not contain quotes or backslashes. The store is expected to show it
// at the end of its own error text.
FakeResponse saveRefused(const QString& message)
{
    return FakeResponse::json(QStringLiteral(R"({"error":true,"msg":"%1"})").arg(message).toUtf8());
}

}  // namespace

// Each test builds its own StoreTestLive, so no lots, routes or toasts carry over between tests or
// data rows. Two kinds of time are in play: live.advance() moves the test clock that the store's
// delays run on, while QTest::qWait() and spinUntil() spend real time so that requests and answers
// can travel. A check that something did not happen usually needs both.
class TestLiveLots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each new price must restart the wait. At the zero-request check the first change is 1300 ms
    // old and the second 1000 ms, so either would already have gone out had the later one not
    // replaced it. Only the last has waited less than 800 ms.
    void quickPriceChangesSendOnlyTheLast()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);  // the connect toast is gone; the loop still sleeps

        live.store.setPrice(kAccount, 1600);
        live.advance(300ms);
        live.store.setPrice(kAccount, 1700);
        live.advance(300ms);
        live.store.setPrice(kAccount, 1800.6);
        live.advance(700ms);
        // Real time for a request sent too early to reach the server; without it the zero below
        // could pass simply because nothing had arrived yet.
        QTest::qWait(20);
        QCOMPARE(live.requestCount("/lots/offerSave"), 0);  // still waiting for a quiet 0.8 s
        live.advance(100ms);

        // The connect toast expired during the 3 s advance, so the first toast seen here must
        // belong to the save.
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast().has_value(); }));
        QCOMPARE(live.requestCount("/lots/offerSave"), 1);
        const FakeRequest save = live.server.requestsTo("/lots/offerSave").constFirst();
        QCOMPARE(save.formValue("offer_id"), kAccount);
        QCOMPARE(save.formValue("price"), QStringLiteral("1801"));
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Цена сохранена на FunPay")));
        QCOMPARE(live.store.toastIcon(), QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(live.store.toastTint(), QStringLiteral("green"));
        // 1800.6 is rounded to 1801 in the form, and the marketplace and the local state must end
        // up with the same whole number.
        QCOMPARE(live.seller.lots[0].price, 1801);
        QCOMPARE(lotOf(live.store.state(), kAccount)->price, 1801.0);
    }

    // The wait is kept per lot. When the clock stops, kAccount has been quiet for 1100 ms and
    // kCrystals for 800 ms, so both are due. With one wait shared by all lots, the second change
    // would have cancelled the first and only one save would arrive.
    void differentLotsSaveIndependently()
    {
        StoreTestLive live;
        QVERIFY(live.connect());

        live.store.setPrice(kAccount, 1400);
        live.advance(300ms);
        live.store.setPrice(kCrystals, 300);
        live.advance(800ms);

        QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount("/lots/offerSave") == 2; }));
        QVERIFY(StoreTestLive::spinUntil([&] { return live.seller.lots[1].price == 300; }));
        QCOMPARE(live.seller.lots[0].price, 1400);
    }

    // connect() is never called here, so the store still holds its demo lots, such as L1. The 2 s
    // advance is well past the 0.8 s wait, which shows that the save is not merely late.
    void priceInDemoModeStaysLocal()
    {
        StoreTestLive live;
        live.store.setPrice(QStringLiteral("L1"), 777);
        live.advance(2s);
        QTest::qWait(20);

        QCOMPARE(live.server.requests().size(), 0);
        QVERIFY(!live.store.toast());
        QCOMPARE(lotOf(live.store.state(), QStringLiteral("L1"))->price, 777.0);
    }

    // A refused price is reported but not rolled back: the seller's 2 stays in the local state. A
    // refused switch behaves differently, see toggleLot.
    void refusedPriceKeepsTheLocalOne()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);
        // Set only after connecting, and it replaces the fake's own handling of the save for the
        // rest of this test.
        live.server.setRoute("POST", "/lots/offerSave", saveRefused(QStringLiteral("Цена слишком низкая")));

        live.store.setPrice(kAccount, 2);
        live.advance(800ms);

        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast().has_value(); }));
        QCOMPARE(live.store.toast(),
                 std::optional<QString>(
                     QStringLiteral("Цена не сохранилась: Не удалось разобрать ответ FunPay: Цена слишком низкая")));
        QCOMPARE(live.store.toastIcon(), kWarning);
        QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
        QCOMPARE(lotOf(live.store.state(), kAccount)->price, 2.0);
    }

    void toggleLot_data()
    {
        QTest::addColumn<bool>("marketplaceFails");
        QTest::newRow("accepted: the lot stays off") << false;
        QTest::newRow("refused: the lot is switched back") << true;
    }
    // The switch is shown at once and undone if the marketplace fails. The clock is not advanced
    // before the save is awaited, because a toggle has no quiet period as a price does.
    void toggleLot()
    {
        QFETCH(bool, marketplaceFails);
        StoreTestLive live;
        QVERIFY(live.connect());
        if (marketplaceFails)
            live.server.setRoute("POST", "/lots/offerSave", FakeResponse::empty(500));

        live.store.toggleLot(kAccount);
        QVERIFY(!lotOf(live.store.state(), kAccount)->active);  // at once, before the marketplace answers
        QCOMPARE(live.store.toast(),
                 std::optional<QString>(QStringLiteral("AR 58, 12 пятизвёздочных, Фурина C2: выключен")));

        QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount("/lots/offerSave") == 1; }));
        // A lot that is switched off is sent with an empty or absent active field; formValue()
        // gives an empty string for it.
        QCOMPARE(live.server.requestsTo("/lots/offerSave").constFirst().formValue("active"), QString());
        if (marketplaceFails) {
            // The failure has to bring the lot back on, and its toast replaces the one that
            // announced the lot as switched off.
            QVERIFY(StoreTestLive::spinUntil([&] { return lotOf(live.store.state(), kAccount)->active; }));
            QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("FunPay ответил HTTP 500")));
            QCOMPARE(live.store.toastIcon(), kWarning);
            QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
        } else {
            QVERIFY(StoreTestLive::spinUntil([&] { return !live.seller.lots[0].active; }));
            // Leaves time for the answer to get back to the store, so that a wrong switch back
            // would show in the next check.
            QTest::qWait(20);
            QVERIFY(!lotOf(live.store.state(), kAccount)->active);
        }
        live.advance(200ms);
        // The saved file must agree with the final state, not the first one: active is false after
        // an accepted save and true after a refused one, which is exactly the value of
        // marketplaceFails. The advance before it lets the delayed write happen.
        QCOMPARE(lotOf(*savedStateFile(), kAccount)->active, marketplaceFails);
    }

    void setAmount_data()
    {
        QTest::addColumn<bool>("marketplaceFails");
        QTest::newRow("accepted quietly") << false;
        QTest::newRow("refused: reported, kept") << true;
    }
    // The amount goes out without a quiet period. Success shows no toast, because the new number
    // is already on screen; a refusal is reported in red, and in both rows the local amount stays
    // 12.
    void setAmount()
    {
        QFETCH(bool, marketplaceFails);
        StoreTestLive live;
        QVERIFY(live.connect());
        // Clears the connect toast. The accepted row checks that there is no toast at all, and the
        // refused row waits for any toast to appear.
        live.advance(3s);
        if (marketplaceFails)
            live.server.setRoute("POST", "/lots/offerSave", saveRefused(QStringLiteral("Неверное количество")));

        live.store.setAmount(kCrystals, 12);

        QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount("/lots/offerSave") == 1; }));
        QCOMPARE(live.server.requestsTo("/lots/offerSave").constFirst().formValue("amount"), QStringLiteral("12"));
        if (marketplaceFails) {
            QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast().has_value(); }));
            QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral(
                                             "Количество не сохранилось: Не удалось разобрать ответ FunPay: "
                                             "Неверное количество")));
            QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
        } else {
            QVERIFY(StoreTestLive::spinUntil([&] { return live.seller.lots[1].amount == 12; }));
            QTest::qWait(20);
            QVERIFY(!live.store.toast());
        }
        QCOMPARE(lotOf(live.store.state(), kCrystals)->amount, 12);
    }

    void raiseAll_data()
    {
        QTest::addColumn<int>("answer");  // 0 the seller's own, 1 empty, 2 failure
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("tint");
        // QTest turns plain string literals into QString from UTF-8, so they fit the QString
        // columns without QStringLiteral.
        QTest::newRow("first message of the marketplace") << 0 << "Предложения подняты."
                                                          << "green";
        QTest::newRow("no message: the local toast stays") << 1 << "Поднято лотов: 3"
                                                           << "green";
        QTest::newRow("failure") << 2 << "Поднятие: FunPay ответил HTTP 500"
                                 << "amber";
    }
    void raiseAll()
    {
        QFETCH(int, answer);
        QFETCH(QString, toast);
        QFETCH(QString, tint);
        StoreTestLive live;
        QVERIFY(live.connect());
        if (answer == 1)
            live.server.setRoute("POST", "/lots/raise", FakeResponse::json(QByteArray("{}")));
        if (answer == 2)
            live.server.setRoute("POST", "/lots/raise", FakeResponse::empty(500));
        // The marks are compared with this exact moment, so they have to come from the test's time
        // and not from the machine's clock.
        const QString now = QStringLiteral("2026-03-01T12:00:00Z");

        // What the toast says on the way: the request budget spaces the raise out, so the last
        // one shown may have timed out by the end.
        QStringList toasts;
        // Connected before raiseAll() so that the local toast is the first entry. The wait below
        // calls constLast(), which needs a list that is not empty.
        QObject::connect(&live.store, &AppStore::toastChanged, [&] {
            if (live.store.toast())
                toasts << *live.store.toast();
        });
        live.store.raiseAll();
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Поднято лотов: 3")));

        // passRaisePauses() is called on every turn because the pauses between raises only end
        // when the test clock moves. A failure is recognised by a new toast. The other rows end
        // when the second 1200 ms pause has started, since with an empty answer the toast never
        // changes and could not mark the end.
        QVERIFY(StoreTestLive::spinUntil([&] {
            live.passRaisePauses();
            return answer == 2 ? toasts.constLast() != u"Поднято лотов: 3" : live.clock.started(1200ms) == 2;
        }));
        QTest::qWait(20);
        // Compares the last toast recorded, not the current one, which may already be gone.
        QCOMPARE(toasts.constLast(), toast);
        QCOMPARE(live.store.toastTint(), tint);
        // The local marks stand whatever the marketplace said.
        QCOMPARE(lotOf(live.store.state(), kAccount)->raisedAt, now);
        QCOMPARE(live.store.state().settings.autobump.lastRunAt, std::optional<QString>(now));
        QCOMPARE(live.store.state().autoLog.constFirst().text, QStringLiteral("Поднято 3 лота вручную"));
    }

    void raiseOneGame_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("answer");                                 // 0 the seller's own, 1 failure
        QTest::addColumn<QList<QPair<QString, QStringList>>>("raised");  // (game id, nodes) the marketplace got
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("tint");
        // The first raise of a game asks which categories; the client answers with all of them.
        QTest::newRow("Steam only") << "Steam" << 0
                                    << QList<QPair<QString, QStringList>>{{"77", {"1142", "1143"}},
                                                                          {"77", {"1142", "1143"}}}
                                    << "Steam: Предложения подняты."
                                    << "green";
        QTest::newRow("Genshin Impact only")
            << "Genshin Impact" << 0
            << QList<QPair<QString, QStringList>>{{"41", {"696", "697"}}, {"41", {"696", "697"}}}
            << "Genshin Impact: Предложения подняты."
            << "green";
        // The list is empty because the fixed 500 answer takes the place of the seller's own
        // handler, which is what records raises.
        QTest::newRow("failure is told") << "Steam" << 1 << QList<QPair<QString, QStringList>>{}
                                         << "Steam: поднятие не удалось — FunPay ответил HTTP 500"
                                         << "amber";
        QTest::newRow("a game the marketplace has no group for")
            << "Dota 2" << 0 << QList<QPair<QString, QStringList>>{}
            << "Dota 2: поднятие не удалось — Не удалось разобрать ответ FunPay: раздел не найден среди лотов на FunPay"
            << "amber";
    }
    // Raising one game tells its result with the game's name in front, and it fails in amber, like
    // raising everything.
    void raiseOneGame()
    {
        QFETCH(QString, game);
        QFETCH(int, answer);
        using Raises = QList<QPair<QString, QStringList>>;
        // The alias is needed because QFETCH is a macro: the comma inside QPair<QString,
        // QStringList> would split the type into two arguments.
        QFETCH(Raises, raised);
        QFETCH(QString, toast);
        QFETCH(QString, tint);
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);
        if (answer == 1)
            live.server.setRoute("POST", "/lots/raise", FakeResponse::empty(500));
        // Marks where the connect traffic ends, so the loop below looks only at requests made from
        // the raise on.
        const qsizetype before = live.server.requests().size();

        live.store.raise(game);

        // Waits for the exact final text, so any toast shown on the way does not end the wait
        // early.
        QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast() == toast; }));
        QCOMPARE(live.store.toastTint(), tint);
        QCOMPARE(live.seller.raises, raised);
        // The groups were learnt while connecting; raising reads no page.
        for (qsizetype i = before; i < live.server.requests().size(); ++i)
            QCOMPARE(live.server.requests().at(i).path, QStringLiteral("/lots/raise"));
        // The 1200 ms pause belongs to raising everything; a single game must not start one.
        QCOMPARE(live.clock.started(1200ms), 0);
    }

    void bulkPriceSavesOneAfterAnotherAndSumsUp()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);
        const QByteArray saved("{\"error\":false}");
        // The answers are used up in order, one for each save, so the refusal falls on the second
        // lot, kCrystals. The first and third succeed, which gives the "2 из 3" in the final
        // toast.
        live.server.setSequence(
            "POST", "/lots/offerSave",
            {FakeResponse::json(saved), saveRefused(QStringLiteral("Цена вне диапазона")), FakeResponse::json(saved)});
        // Collects every step, starting with 0 of 3, so the connection has to be made before
        // bulkPrice() is called.
        QList<std::optional<AppStore::BulkProgress>> progress;
        QObject::connect(&live.store, &AppStore::bulkProgressChanged, &live.store,
                         [&] { progress.append(live.store.bulkProgress()); });
        const qsizetype before = live.server.requests().size();

        // Asking for the plan must not change prices. If it did, the 10 percent would be applied
        // twice and kCrystals would end near 398 instead of 362.
        QCOMPARE(live.store.bulkPricePlan(10).size(), 3);  // the active lots; the one switched off keeps its price
        live.store.bulkPrice(10);
        // 329 plus 10 percent is 361.9, rounded to 362.
        QCOMPARE(lotOf(live.store.state(), kCrystals)->price, 362.0);  // here at once

        // An empty progress value marks the end of the run. The list is tested first because it is
        // still empty until the first signal.
        QVERIFY(StoreTestLive::spinUntil([&] { return !progress.isEmpty() && !progress.constLast(); }));
        using Progress = std::optional<AppStore::BulkProgress>;
        // A refused lot counts as done too: the steps go on through 2 of 3 to 3 of 3, and the
        // refusal does not stop the third save.
        QCOMPARE(progress, (QList<Progress>{AppStore::BulkProgress{0, 3}, AppStore::BulkProgress{1, 3},
                                            AppStore::BulkProgress{2, 3}, AppStore::BulkProgress{3, 3}, std::nullopt}));
        // One lot at a time: each form is read, then posted, before the next lot's.
        QStringList made;
        QStringList prices;
        for (qsizetype i = before; i < live.server.requests().size(); ++i) {
            const FakeRequest& request = live.server.requests().at(i);
            // The live session's passes go on beside the saves, which the request budget spaces out.
            if (!request.path.startsWith(u"/lots/"))
                continue;
            made << QString::fromLatin1(request.method) + u' ' + request.path;
            if (request.path == u"/lots/offerSave")
                prices << request.formValue("offer_id") + u'=' + request.formValue("price");
        }
        QCOMPARE(made, (QStringList{"GET /lots/offerEdit", "POST /lots/offerSave", "GET /lots/offerEdit",
                                    "POST /lots/offerSave", "GET /lots/offerEdit", "POST /lots/offerSave"}));
        QCOMPARE(prices, (QStringList{"31337001=1650", "31337002=362", "31337004=1199"}));
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral(
                                         "Цены сохранены на FunPay: 2 из 3 · не сохранилась: «Благословение "
                                         "полой луны — моментально» — Не удалось разобрать ответ FunPay: "
                                         "Цена вне диапазона")));
        QCOMPARE(live.store.toastTint(), QStringLiteral("amber"));
        QCOMPARE(lotOf(live.store.state(), kCrystals)->price, 362.0);  // the local price stays
    }

    // The bulk run starts from the local price, including one not sent yet: 1600 plus 10 percent
    // is 1760. It must also drop the waiting single save, which would otherwise arrive later as a
    // fourth request and put 1600 back.
    void bulkPriceOvertakesAWaitingPriceSave()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);

        live.store.setPrice(kAccount, 1600);
        live.store.bulkPrice(10);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount("/lots/offerSave") == 3; }));
        live.advance(2s);  // the single save's wait is over; it has been overtaken
        QTest::qWait(50);

        QCOMPARE(live.requestCount("/lots/offerSave"), 3);
        QCOMPARE(live.seller.lots[0].price, 1760);
    }

    void updateOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("endpoint");  // empty: nothing sent
        QTest::addColumn<QString>("failure");   // empty: no failure toast
        QTest::newRow("confirm") << "KD7QX2M4"
                                 << "completed"
                                 << "/orders/complete"
                                 << "";
        QTest::newRow("refund") << "KD7QX2M4"
                                << "refunded"
                                << "/orders/refund"
                                << "";
        // No route is set for this row: the fake seller itself refuses the refund of this order.
        QTest::newRow("refused: reported, kept") << "PL3N8VZ1"
                                                 << "refunded"
                                                 << "/orders/refund"
                                                 << "Не удалось разобрать ответ FunPay: Заказ уже закрыт.";
        QTest::newRow("other status stays local") << "KD7QX2M4"
                                                  << "dispute"
                                                  << ""
                                                  << "";
    }
    // The new status is local at once and stays, even when the marketplace refuses it. Only
    // completed and refunded are sent on.
    void updateOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, status);
        QFETCH(QString, endpoint);
        QFETCH(QString, failure);
        StoreTestLive live;
        QVERIFY(live.connect());
        live.advance(3s);

        live.store.updateOrder(order, status);
        // The toast shown right after the call, kept so that the success rows can prove that the
        // answer neither replaced nor removed it.
        const QString shown = live.store.toast().value_or(QString());

        if (endpoint.isEmpty()) {
            // Nothing signals that no request was made, so the test gives one real time to turn up
            // before counting both endpoints.
            QTest::qWait(50);
            QCOMPARE(live.requestCount("/orders/complete") + live.requestCount("/orders/refund"), 0);
        } else {
            QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount(endpoint) == 1; }));
            QCOMPARE(live.server.requestsTo(endpoint).constFirst().formValue("id"), order);
        }
        if (failure.isEmpty()) {
            QTest::qWait(30);
            QCOMPARE(live.store.toast(), std::optional<QString>(shown));
        } else {
            QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast() == std::optional<QString>(failure); }));
            QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
        }
        for (const Order& o : live.store.state().orders)
            if (o.id == order)
                QCOMPARE(o.status, status);
    }
};

// No window is needed, but the tests do need an event loop for network traffic and signals, which
// the guiless main provides through QCoreApplication. The class is declared in a source file, so
// its moc output has to be included below.
QTEST_GUILESS_MAIN(TestLiveLots)
#include "TestLiveLots.moc"
