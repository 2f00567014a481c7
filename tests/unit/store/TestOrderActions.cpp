// The order actions in demo mode: status changes with the open sheet, and review answers.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The price of 1000 and the fee of 100 leave 900 per order, the amount by which the revenue checks
// below move. The creation time is noon UTC on the day before the clock of the refund test, so
// each order falls inside its month and its 7-day period.
Order order(const QString& id, const QString& status, std::optional<Review> review = std::nullopt)
{
    Order o;
    o.id = id;
    o.title = QStringLiteral("Заказ ") + id;
    o.price = 1000;
    o.fee = 100;
    o.status = status;
    o.createdAt = QStringLiteral("2026-02-28T12:00:00Z");
    o.review = review;
    return o;
}

// The id AB12CD34 stands at index 0 and again at index 2, so a test can tell a change to the first
// match from a change to every match. Index 0 is also the one order with a review; EF56GH78 is
// unique and has none.
AppState orderState()
{
    AppState state = AppState::empty();
    state.orders = {order("AB12CD34", "paid", Review{5, "Супер", false}), order("EF56GH78", "paid"),
                    order("AB12CD34", "delivered")};
    return state;
}

}  // namespace

// Each test creates the clock, then the temporary data home, then the store. Locals are destroyed
// in reverse, so the store goes first, while its clock and its directory still exist. The tests
// call one action and then look at the state, the toast, the open sheet and the saved file.
class TestOrderActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A known status appears in the toast under its Russian label, an unknown one word for word.
    // The stored status stays the raw text in both cases.
    void updateOrder_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("confirm") << "completed"
                                 << "Заказ #AB12CD34: Завершён";
        QTest::newRow("refund") << "refunded"
                                << "Заказ #AB12CD34: Возврат";
        QTest::newRow("any other status text, shown as it is") << "lost"
                                                               << "Заказ #AB12CD34: lost";
    }
    void updateOrder()
    {
        QFETCH(QString, status);
        QFETCH(QString, toast);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(orderState());
        // Connected after the store is built, so the count of 1 below belongs to the action alone.
        QSignalSpy sheets(&store, &AppStore::sheetsChanged);

        store.updateOrder(QStringLiteral("AB12CD34"), status);

        QCOMPARE(store.state().orders.at(0).status, status);
        QCOMPARE(store.state().orders.at(2).status, QStringLiteral("delivered"));  // first match only
        QCOMPARE(store.toast(), std::optional<QString>(toast));
        QCOMPARE(store.toastIcon(), QStringLiteral("shippingbox.fill"));
        QCOMPARE(store.toastTint(), QStringLiteral("green"));
        // The sheet must be open before its order is read. Comparing it with the order in the
        // state shows that the sheet carries the new status, not a copy taken before the change.
        QVERIFY(store.showOrder());
        QCOMPARE(*store.showOrder(), store.state().orders.at(0));
        QCOMPARE(sheets.count(), 1);
        // The file is looked at only after the manual clock has moved 150 ms, because saving is
        // delayed; without this step no time passes for the store.
        clock.advance(150ms);
        QCOMPARE(savedStateFile()->orders.at(0).status, status);
    }

    void refundMovesTheOrderBetweenFiltersAndFigures_data()
    {
        // The demo data's revenue is its stored history; live data's is made from the orders.
        QTest::addColumn<QString>("mode");
        QTest::newRow("demo data") << "demo";
        QTest::newRow("live data") << "live";
    }
    void refundMovesTheOrderBetweenFiltersAndFigures()
    {
        QFETCH(QString, mode);
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
        TemporaryDataHome home;
        AppState state = orderState();
        state.mode = mode;
        // The series ends on the clock's current day, so the clock has to be set before this call.
        // Demo mode takes its revenue from these stored points.
        state.stats.series = AppStore::series(state.orders);
        StoreTestHarness store(state);
        store.setOrderFilter(OrderFilter::Active);
        const double revenueBefore = store.monthRevenue();
        // Three orders at 1000 − 100 = 900 each make 2700, the same in both modes.
        QCOMPARE(revenueBefore, 2700.0);

        store.updateOrder(QStringLiteral("EF56GH78"), QStringLiteral("refunded"));

        // The filter is still Active here, so the refunded order must have left the list without
        // the filter being set again.
        for (const Order& o : store.orders())
            QVERIFY(o.id != u"EF56GH78");
        store.setOrderFilter(OrderFilter::Refunded);
        QCOMPARE(store.orders().size(), 1);
        // 2700 − 900 = 1800. In demo mode this means that the refund also corrects the stored
        // history, not just the order.
        QCOMPARE(store.monthRevenue(), revenueBefore - 900);
        QCOMPARE(store.periodRevenue(7), revenueBefore - 900);
        // The average uses the price before the fee and leaves refunds out: (1000 + 1000) / 2 =
        // 1000 over two orders.
        QCOMPARE(store.avgCheck(), 1000.0);
        QCOMPARE(store.avgCheckOrders(), 2);

        // Back from a refund, the order counts again.
        store.updateOrder(QStringLiteral("EF56GH78"), QStringLiteral("completed"));
        QCOMPARE(store.monthRevenue(), revenueBefore);
    }

    void replyReview_data()
    {
        QTest::addColumn<bool>("alreadyAnswered");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("toast");
        // Nothing is sent in any mode, so nothing may say it was: a marketplace order is answered
        // on its own page.
        QTest::newRow("first answer") << false << "demo"
                                      << "Ответ на отзыв сохранён";
        QTest::newRow("answered again stays answered, toast again") << true << "demo"
                                                                    << "Ответ на отзыв сохранён";
        QTest::newRow("marketplace order") << false << "live"
                                           << "Ответ сохранён здесь — опубликуйте его на странице заказа";
    }
    void replyReview()
    {
        QFETCH(bool, alreadyAnswered);
        QFETCH(QString, mode);
        QFETCH(QString, toast);
        ManualClock clock;
        TemporaryDataHome home;
        AppState state = orderState();
        state.mode = mode;
        // Only the order at index 0 has a review, so this is the one index where the optional may
        // be dereferenced.
        state.orders[0].review->answered = alreadyAnswered;
        StoreTestHarness store(state);

        store.replyReview(QStringLiteral("AB12CD34"), QStringLiteral("Спасибо за отзыв!"));

        const Order answered = store.state().orders.at(0);
        QVERIFY(answered.review->answered);
        QCOMPARE(answered.review->text, QStringLiteral("Супер"));
        // The answer is kept on the order itself, while the review keeps the buyer's text and only
        // its flag changes.
        QCOMPARE(answered.reply, std::optional<QString>(QStringLiteral("Спасибо за отзыв!")));
        QVERIFY(!store.state().orders.at(2).reply);  // first match only
        QCOMPARE(store.toast(), std::optional<QString>(toast));
        QCOMPARE(store.toastIcon(), QStringLiteral("star.bubble.fill"));
        QCOMPARE(store.toastTint(), QStringLiteral("amber"));
        clock.advance(150ms);
        // Compares the whole order rather than one field, so the answer and the flag are both read
        // back from the file.
        QCOMPARE(savedStateFile()->orders.at(0), answered);
    }

    // The flag chooses the action: true answers a review, false changes a status. EF56GH78 does
    // exist, so its row reaches the case of a known order that has nothing to answer.
    void silentEnds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("review");
        QTest::newRow("status of an unknown order") << "NOPE0000" << false;
        QTest::newRow("review of an unknown order") << "NOPE0000" << true;
        QTest::newRow("order without a review") << "EF56GH78" << true;
    }
    void silentEnds()
    {
        QFETCH(QString, id);
        QFETCH(bool, review);
        ManualClock clock;
        TemporaryDataHome home;
        StoreTestHarness store(orderState());
        QSignalSpy changed(&store, &AppStore::stateChanged);

        if (review)
            store.replyReview(id, QStringLiteral("text"));
        else
            store.updateOrder(id, QStringLiteral("completed"));
        // Longer than the 150 ms after which the other tests find their change in the file, so a
        // save started by mistake would have shown up by now.
        clock.advance(200ms);

        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.toast());
        QVERIFY(!store.showOrder());
        // No file at all also means that starting the store from the fixture state writes nothing
        // by itself.
        QVERIFY(!QFile::exists(home.stateFile()));
    }
};

QTEST_GUILESS_MAIN(TestOrderActions)
#include "TestOrderActions.moc"
