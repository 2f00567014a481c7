// Order actions while connected, made through the order sheet: completing and refunding reach the
// marketplace's order action, and a refusal is reported while the local status stays.

#include "StoreTestLive.h"
#include "UrlCatcher.h"

#include "app/SheetHost.h"
#include "screens/orders/OrderDetailReplyEdit.h"
#include "screens/orders/OrderDetailReview.h"
#include "screens/orders/OrderDetailView.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Works the order sheet by mouse against the fake marketplace, then compares the local state, the
// requests that arrived and the toast. ConnectedSheets builds the store, window and sheet host and
// connects; setting the store's shown order makes the host put up the sheet, whose buttons are
// found by object name. What must happen at once is compared right after the click, and what
// depends on an answer is awaited with spinUntil. orderOf returns a pointer into the state it is
// given, or null when no order has the id.
const Order* orderOf(const AppState& state, const QString& id)
{
    for (const Order& order : state.orders)
        if (order.id == id)
            return &order;
    return nullptr;
}

// The store connected to the fake marketplace, with the window's sheet host on screen.
struct ConnectedSheets {
    ConnectedSheets()
    {
        // The size comes first because the host takes its geometry from the window's rectangle
        // once, in the constructor.
        window.resize(1440, 900);
        host = new SheetHost(live.store, &window);
        host->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        // A failed QVERIFY returns from the constructor, which leaves `connected` false, so the
        // tests' own check of it stops them too.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        connected = live.connect();
        // Lets the toast of connecting run out, so that a toast compared later comes from the
        // test's own action.
        live.advance(3s);
    }
    // Null when no sheet is up and also when the sheet is of another kind, so callers check it
    // before use.
    OrderDetailView* sheet() const { return qobject_cast<OrderDetailView*>(host->sheet()); }

    // Declared before the window so that it is destroyed after it: the host is the window's child
    // and works on this store.
    StoreTestLive live;
    QWidget window;
    // Owned by the window as its child; never deleted here.
    SheetHost* host = nullptr;
    bool connected = false;
};

}  // namespace

class TestLiveOrders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void throughTheSheet_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("status");   // the local status afterwards
        QTest::addColumn<QString>("failure");  // empty: the marketplace takes it
        QTest::newRow("complete a paid order") << "KD7QX2M4"
                                               << "orderComplete" << 1 << "/orders/complete"
                                               << "completed"
                                               << "";
        QTest::newRow("refund a paid order, confirmed") << "KD7QX2M4"
                                                        << "orderRefund" << 2 << "/orders/refund"
                                                        << "refunded"
                                                        << "";
        QTest::newRow("refund refused: reported, kept") << "PL3N8VZ1"
                                                        << "orderRefund" << 2 << "/orders/refund"
                                                        << "refunded"
                                                        << "Не удалось разобрать ответ FunPay: Заказ уже закрыт.";
    }
    void throughTheSheet()
    {
        QFETCH(QString, order);
        QFETCH(QString, button);
        QFETCH(int, clicks);
        QFETCH(QString, endpoint);
        QFETCH(QString, status);
        QFETCH(QString, failure);

        ConnectedSheets screen;
        QVERIFY(screen.connected);
        StoreTestLive& live = screen.live;

        // The orders now are the marketplace's; the sheet opens on one of them.
        const Order* opened = orderOf(live.store.state(), order);
        QVERIFY(opened != nullptr);
        live.store.setShowOrder(*opened);
        OrderDetailView* sheet = screen.sheet();
        QVERIFY(sheet != nullptr);
        for (int i = 0; i < clicks; ++i) {
            // Looked up again for each click, so the test does not depend on the first click
            // leaving the same widget in place.
            auto* control = sheet->findChild<StyledButton*>(button);
            QVERIFY(control != nullptr);
            QCOMPARE(live.requestCount(endpoint), 0);  // the first refund click only asks again
            QTest::mouseClick(control, Qt::LeftButton);
        }

        // Local first, at once; the sheet is closed.
        QCOMPARE(orderOf(live.store.state(), order)->status, status);
        QVERIFY(!live.store.showOrder().has_value());
        // The request goes out through the event loop, so it has to be awaited, unlike the local
        // change above.
        QVERIFY(StoreTestLive::spinUntil([&] { return live.requestCount(endpoint) == 1; }));
        const FakeRequest sent = live.server.requestsTo(endpoint).constFirst();
        QCOMPARE(sent.formValue("id"), order);
        QCOMPARE(sent.formValue("csrf_token"), live.seller.csrf);
        if (failure.isEmpty()) {
            // The arrival of the request does not show that it was carried out, so the fake
            // seller's own record is awaited as well.
            QVERIFY(StoreTestLive::spinUntil([&] {
                for (const auto& o : live.seller.orders)
                    if (o.code == order)
                        return o.status == status;
                return false;
            }));
        } else {
            QVERIFY(StoreTestLive::spinUntil([&] { return live.store.toast() == std::optional<QString>(failure); }));
            QCOMPARE(live.store.toastTint(), QStringLiteral("red"));
            // Compared again now that the refusal is in: the status set by the click is not rolled
            // back.
            QCOMPARE(orderOf(live.store.state(), order)->status, status);
        }
        // The sum over both endpoints shows that the action went out once and that the other
        // action was not called.
        QCOMPARE(live.requestCount("/orders/complete") + live.requestCount("/orders/refund"), 1);
    }

    void reviewAnswerIsKeptAndPublishedOnTheOrdersPage()
    {
        ConnectedSheets screen;
        QVERIFY(screen.connected);
        StoreTestLive& live = screen.live;
        UrlCatcher catcher(QStringLiteral("http"));
        // A review the seller has to answer.
        AppState state = live.store.state();
        // `state` is a copy, so the review reaches the store through replaceState. The first order
        // has to be KD7QX2M4, the id looked up further down.
        state.orders[0].review = Review{4, QStringLiteral("Быстро, но без подарка"), false};
        live.store.replaceState(state);
        // Counted after connecting has settled, so that a request caused by the answer would show
        // in the last comparison.
        const qsizetype before = live.server.requests().size();

        live.store.setShowOrder(state.orders[0]);
        OrderDetailView* sheet = screen.sheet();
        QVERIFY(sheet && sheet->review());
        sheet->review()->replyEdit()->findChild<QPlainTextEdit*>()->insertPlainText(QStringLiteral("Спасибо!"));
        QTest::mouseClick(sheet->review()->sendButton(), Qt::LeftButton);

        // Kept with the order and shown as the seller's answer; the marketplace was not told.
        const Order* answered = orderOf(live.store.state(), QStringLiteral("KD7QX2M4"));
        QCOMPARE(answered->reply, std::optional<QString>(QStringLiteral("Спасибо!")));
        QVERIFY(answered->review->answered);
        QCOMPARE(live.store.toast(), std::optional<QString>(OrderDetailReview::publishNote()));
        QVERIFY(!live.store.toast()->contains(QStringLiteral("отправлен")));
        QVERIFY(live.store.showOrder());  // the sheet stays, with the way to the page
        // The same pointer as before: the sheet was updated in place, so `sheet` may still be used
        // below.
        QCOMPARE(screen.sheet(), sheet);
        QCOMPARE(sheet->findChild<TextLabel*>(QStringLiteral("orderReplyText"))->text(), QStringLiteral("Спасибо!"));
        QVERIFY(sheet->review()->openPageButton());
        QTest::mouseClick(sheet->review()->openPageButton(), Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(live.server.origin() + QStringLiteral("/orders/KD7QX2M4/"))});
        QCOMPARE(live.store.toast(),
                 std::optional<QString>(QStringLiteral("Страница заказа #KD7QX2M4 — открыта в браузере")));
        // Nothing signals that a request was not made, so a stray one gets a moment to arrive
        // before the count.
        QTest::qWait(20);
        QCOMPARE(live.server.requests().size(), before);
    }
};

QTEST_MAIN(TestLiveOrders)
#include "TestLiveOrders.moc"
