// The order sheet as the window hosts it: what each status offers, the two-step refund, completing,
// answering the review, going to the buyer's dialog, and the figures and stars at their edges.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "UrlCatcher.h"

#include "app/SheetHost.h"
#include "model/Fmt.h"
#include "screens/orders/OrderDetailCell.h"
#include "screens/orders/OrderDetailInfoLine.h"
#include "screens/orders/OrderDetailReplyEdit.h"
#include "screens/orders/OrderDetailReview.h"
#include "screens/orders/OrderDetailStars.h"
#include "screens/orders/OrderDetailTimelineRow.h"
#include "screens/orders/OrderDetailView.h"
#include "theme/OrderStatusBadge.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <memory>

// Drives the order sheet through a real window, host and store, and judges it from both ends: the
// widgets it shows and the state it leaves behind. Fixture helpers build one order and three
// dialogs, and Sheet puts them in a store and opens the order. From there a test clicks or types,
// then reads the stored order, the toast and whether an order is still shown. A sheet that closes
// is reopened through the same store, and the new view may take a few event loop turns to appear.
// Data-driven tests fetch their rows by column type, which is why the optional review is
// registered as a metatype here.
Q_DECLARE_METATYPE(std::optional<Review>)

namespace {

// The order created at 10:20 on 28 February is 25 hours 40 minutes old at this moment, as 2026 has
// no 29 February.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
// Toast texts and the order page address in the tests spell out or append this id, so changing it
// means changing the expected toasts too.
const QString kId = QStringLiteral("KD7QX2M4");

// Builds the same order on each call apart from status and review, so a second call with the same
// arguments can serve as the expected value in a whole-order comparison.
Order makeOrder(const QString& status, std::optional<Review> review = std::nullopt)
{
    Order order;
    order.id = kId;
    order.lotId = QStringLiteral("31337001");
    order.game = QStringLiteral("Genshin Impact");
    order.title = QStringLiteral("AR 58, Фурина C2");
    order.price = 1500;
    // With the price above, the payout comes to 1500 - 150 = 1350.
    order.fee = 150;
    order.buyer = QStringLiteral("Kirill_PRO");
    order.status = status;
    order.createdAt = QStringLiteral("2026-02-28T10:20:00Z");
    order.review = std::move(review);
    return order;
}

Chat makeChat(const QString& node, const QString& name)
{
    Chat chat;
    chat.node = node;
    chat.name = name;
    chat.lastAt = QStringLiteral("2026-03-01T09:00:00Z");
    return chat;
}

// The buyer has a dialog here, so a sheet opened on this state has its write button; a test that
// wants none must replace the chats.
AppState stateWith(const Order& order)
{
    AppState state = AppState::empty();
    state.orders = {order};
    // The buyer's name is on two dialogs on purpose, and a stranger stands first, so picking
    // simply the first dialog or the last match would give the wrong node.
    state.chats = {makeChat("n1", "someone"), makeChat("n2", order.buyer), makeChat("n3", order.buyer)};
    // Unread messages on n2, the dialog the write button should lead to, let a test see whether
    // going there marks them read.
    state.chats[1].unread = 2;
    return state;
}

// A window with the sheet host over it, as the main window has.
struct Sheet {
    // Delegates to the state constructor, so an order and a ready-made state go through the same
    // window set-up.
    explicit Sheet(const Order& order) : Sheet(stateWith(order)) {}
    explicit Sheet(AppState state) : store(std::move(state))
    {
        window = std::make_unique<QWidget>();
        window->resize(1440, 900);
        // The window is the parent and therefore owns the host. The host is made before the window
        // is shown, so it becomes visible together with it.
        host = new SheetHost(store, window.get());
        // No layout manages the host, so it is given the window's full rectangle by hand.
        host->setGeometry(window->rect());
        window->show();
        // QApplication::focusWidget() reports a widget of the active window, so the keyboard
        // checks depend on this activation.
        QApplication::setActiveWindow(window.get());
        // A failed check here returns from the constructor before open(), so the sheet is never
        // shown and view() stays null.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        open();
    }

    // Hands the store the order as it is stored at this moment, so calling it after a change shows
    // the changed order. The state must hold at least one order.
    void open() { store.setShowOrder(store.state().orders.constFirst()); }
    // Null when the host has no sheet or the sheet is of another type. Look it up again after a
    // reopening, since the new opening gets a new view.
    OrderDetailView* view() const { return qobject_cast<OrderDetailView*>(host->sheet()); }
    // Null stands both for a closed sheet and for a control the sheet does not offer. Tests that
    // expect a missing button therefore have to know that the view itself exists.
    StyledButton* button(const char* name) const
    {
        return view() ? view()->findChild<StyledButton*>(QLatin1String(name)) : nullptr;
    }
    // Goes through a real mouse event, so a disabled button does not react. A failed check leaves
    // this helper, not the test that called it, which carries on with its next line.
    void click(const char* name)
    {
        StyledButton* b = button(name);
        QVERIFY2(b != nullptr && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The order in the store, not the copy the sheet displays. It is a reference into the current
    // state, so read it afresh after an action instead of keeping it.
    const Order& stored() const { return store.state().orders.constFirst(); }

    // Members are built in this order and destroyed in reverse. The clock and the data home exist
    // before the store and outlive it, and the window, with the host that was given the store,
    // goes before the store does.
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<QWidget> window;
    SheetHost* host = nullptr;
};

}  // namespace

// QtTest runs each private slot as a test, feeding it the rows of the slot with the same name plus
// _data where there is one. Tests build their own Sheet, so no order or dialog carries over from
// one to the next.
class TestOrderDetailView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void perStatus_data()
    {
        // Completing is offered for paid and delivered orders; a refund for any status here but
        // refunded. A status the sheet does not know is treated like a dispute, except that its
        // raw text becomes the badge.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("history");  // + reached, - pending
        QTest::addColumn<QString>("badge");
        QTest::newRow("paid") << "paid" << true << true << "+Оплачен -Выдан -Завершён"
                              << "Оплачен";
        QTest::newRow("delivered") << "delivered" << true << true << "+Оплачен +Выдан -Завершён"
                                   << "Выдан";
        QTest::newRow("completed") << "completed" << true << false << "+Оплачен +Выдан +Завершён"
                                   << "Завершён";
        QTest::newRow("refunded") << "refunded" << false << false << "+Оплачен +Выдан -Завершён +Возврат средств"
                                  << "Возврат";
        QTest::newRow("dispute") << "dispute" << true << false << "+Оплачен +Выдан -Завершён"
                                 << "Спор";
        QTest::newRow("unknown") << "on_hold" << true << false << "+Оплачен +Выдан -Завершён"
                                 << "on_hold";
    }
    void perStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, refund);
        QFETCH(bool, complete);
        QFETCH(QString, history);
        QFETCH(QString, badge);
        Sheet sheet(makeOrder(status));
        // Checked first because button() also gives null without a view, which would make the rows
        // expecting no button pass for the wrong reason.
        QVERIFY(sheet.view() != nullptr);

        QCOMPARE(sheet.button("orderRefund") != nullptr, refund);
        QCOMPARE(sheet.button("orderComplete") != nullptr, complete);
        QVERIFY(sheet.button("orderWriteBuyer") != nullptr);
        QVERIFY(sheet.button("sheetClose") != nullptr);
        QCOMPARE(sheet.view()->findChild<OrderStatusBadge*>(QStringLiteral("orderStatus"))->title(), badge);

        QStringList shown;
        // The expected time goes through the same formatter as the sheet's, so the test does not
        // depend on how a time is written.
        const QString time = Fmt::time(makeOrder(status).createdAt);
        for (int i = 0;; ++i) {
            // Rows are numbered from 0 without gaps, and the first missing number ends the walk.
            // Three rows are usual; a refunded order has a fourth, orderStep_3.
            auto* row = sheet.view()->findChild<OrderDetailTimelineRow*>(QStringLiteral("orderStep_%1").arg(i));
            if (row == nullptr)
                break;
            const OrderDetailTimelineRow::Step& step = row->step();
            shown << (step.reached ? QStringLiteral("+") : QStringLiteral("-")) + step.title;
            // Every reached step shows the only time an order keeps: its creation.
            QCOMPARE(step.time, step.reached ? std::optional<QString>(time) : std::nullopt);
            // The tint follows the kind of step, not whether it was reached: pending steps are
            // green too, and the refund step is the red one.
            QCOMPARE(step.tint, step.title == u"Возврат средств" ? Palette::Role::red : Palette::Role::green);
        }
        // Compares titles, marks and order in one go, so an extra, missing or swapped row fails as
        // well.
        QCOMPARE(shown.join(u' '), history);

        // No review: no review block.
        QVERIFY(sheet.view()->review() == nullptr);
        QVERIFY(sheet.view()->findChild<OrderDetailReview*>() == nullptr);
    }

    void twoStepRefund()
    {
        Sheet sheet(makeOrder("paid"));
        // The first click only arms the button: its text becomes the question, while the stored
        // order, the open sheet and the toast stay as they were.
        sheet.click("orderRefund");
        QCOMPARE(sheet.button("orderRefund")->text(), QStringLiteral("Точно вернуть?"));
        QVERIFY(sheet.view()->confirmRefund());
        QCOMPARE(sheet.stored().status, QStringLiteral("paid"));
        QVERIFY(sheet.store.showOrder().has_value());
        QVERIFY(!sheet.store.toast());

        // Closing without the second click changes nothing; the next opening starts over.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet.host, Qt::Key_Escape);
        QVERIFY(!sheet.store.showOrder().has_value());
        QCOMPARE(sheet.stored().status, QStringLiteral("paid"));
        sheet.open();
        // Waits for a view that is not armed, so a view still carrying the first click would not
        // satisfy it.
        QTRY_VERIFY(sheet.view() != nullptr && !sheet.view()->confirmRefund());
        QCOMPARE(sheet.button("orderRefund")->text(), QStringLiteral("Вернуть средства"));

        // After the reopening two clicks are needed again: this one arms, the next one refunds.
        sheet.click("orderRefund");
        // Taken before the click that closes the sheet, since view() may no longer return it
        // afterwards. QPointer turns null once the object is destroyed, which the last line waits
        // for.
        QPointer<OrderDetailView> view = sheet.view();
        sheet.click("orderRefund");
        QCOMPARE(sheet.stored().status, QStringLiteral("refunded"));
        QVERIFY(!sheet.store.showOrder().has_value());
        QCOMPARE(sheet.store.toast().value_or(QString()), QStringLiteral("Заказ #KD7QX2M4: Возврат"));
        QTRY_VERIFY(view.isNull());
    }

    void completeCloses()
    {
        Sheet sheet(makeOrder("delivered"));
        // Unlike a refund, completing takes a single click and asks nothing.
        sheet.click("orderComplete");
        QCOMPARE(sheet.stored().status, QStringLiteral("completed"));
        QVERIFY(!sheet.store.showOrder().has_value());
        QCOMPARE(sheet.store.toast().value_or(QString()), QStringLiteral("Заказ #KD7QX2M4: Завершён"));
        QCOMPARE(sheet.store.toastIcon(), QStringLiteral("shippingbox.fill"));
    }

    void closeButtonChangesNothing()
    {
        Sheet sheet(makeOrder("paid", Review{4, "ok", false}));
        QTest::keyClicks(sheet.view()->review()->replyEdit()->editor(), "draft");
        sheet.click("sheetClose");
        QVERIFY(!sheet.store.showOrder().has_value());
        // Compares the whole order with a freshly built one, so a change to any compared field
        // fails, not just the status or the reply.
        QCOMPARE(sheet.stored(), makeOrder("paid", Review{4, "ok", false}));
        // The draft is gone with the sheet.
        sheet.open();
        QTRY_VERIFY(sheet.view() != nullptr);
        QCOMPARE(sheet.view()->review()->reply(), QString());
    }

    void replyTrimming_data()
    {
        // Only spaces and tabs count as blank. For example, " \n\t" loses its outer blanks and
        // leaves the line break, which is enough to send.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("tabs and spaces") << " \t\t " << false;
        QTest::newRow("text inside blanks") << "\t спасибо! " << true;
        QTest::newRow("a line break alone") << "\n" << true;
        QTest::newRow("line breaks among blanks") << " \n\t" << true;
        QTest::newRow("no-break space is a character") << QStringLiteral("\u00A0") << true;
    }
    void replyTrimming()
    {
        QFETCH(QString, reply);
        QFETCH(bool, enabled);
        // The rule is checked alone first, then through the editor and the button, so a failure
        // tells the rule from its wiring.
        QCOMPARE(OrderDetailReview::canSend(reply), enabled);

        Sheet sheet(makeOrder("completed", Review{3, "Долго ждал", false}));
        OrderDetailReview* review = sheet.view()->review();
        QVERIFY(review != nullptr);
        QVERIFY(!review->sendButton()->isEnabled());
        review->replyEdit()->editor()->setPlainText(reply);
        QCOMPARE(review->sendButton()->isEnabled(), enabled);
        // Clicked in the disabled rows too: the click must then leave the review unanswered and
        // the sheet open, while an enabled one saves and closes.
        QTest::mouseClick(review->sendButton(), Qt::LeftButton);
        QCOMPARE(sheet.stored().review->answered, enabled);
        QCOMPARE(sheet.store.showOrder().has_value(), !enabled);
        if (enabled) {
            QCOMPARE(sheet.store.toast().value_or(QString()), QStringLiteral("Ответ на отзыв сохранён"));
            QCOMPARE(sheet.store.toastTint(), QStringLiteral("amber"));
            // Blanks decide whether a reply can be sent but are not removed from it: "\t спасибо!
            // " is stored with its tab and spaces. The no-break space must survive too, although
            // QPlainTextEdit::toPlainText() would turn it into a plain space.
            QCOMPARE(sheet.stored().reply, std::optional<QString>(reply));
        }
    }

    void aKeptAnswerIsShownAsTheSellers_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("pageButton");
        QTest::newRow("demo order") << "demo" << false;
        // The marketplace takes answers only on the order's page: the sheet says so and leads there.
        QTest::newRow("marketplace order") << "live" << true;
    }
    void aKeptAnswerIsShownAsTheSellers()
    {
        QFETCH(QString, mode);
        QFETCH(bool, pageButton);
        // An answered review replaces the reply box with the kept text, so there is no editor to
        // look for, whichever the mode.
        Order order = makeOrder("completed", Review{4, "Хорошо", true});
        order.reply = QStringLiteral("Спасибо, заходите ещё");
        AppState state = stateWith(order);
        state.mode = mode;
        Sheet sheet(state);
        OrderDetailReview* review = sheet.view()->review();
        QVERIFY(review != nullptr);
        QVERIFY(review->replyEdit() == nullptr);
        QCOMPARE(review->findChild<TextLabel*>(QStringLiteral("orderReplyText"))->text(), *order.reply);
        QCOMPARE(review->openPageButton() != nullptr, pageButton);
        QCOMPARE(review->findChild<TextLabel*>(QStringLiteral("orderReplyNote")) != nullptr, pageButton);
        if (pageButton) {
            // Has to be in place before the click, as it collects the address the button opens.
            UrlCatcher catcher(QStringLiteral("https"));
            QTest::mouseClick(review->openPageButton(), Qt::LeftButton);
            // Exactly one address is expected, and it ends in /orders/KD7QX2M4/ with the closing
            // slash.
            QCOMPARE(catcher.opened,
                     QList<QUrl>{QUrl(sheet.store.marketplaceOrigin() + QStringLiteral("/orders/") + order.id + u'/')});
        }
    }

    void replyTypedFromTheKeyboard()
    {
        Sheet sheet(makeOrder("completed", Review{5, "Отлично", false}));
        QPlainTextEdit* editor = sheet.view()->review()->replyEdit()->editor();
        editor->setFocus();
        // Two spaces are real input but still blank, so typing alone must not enable the button.
        QTest::keyClicks(editor, "  ");
        QVERIFY(!sheet.view()->review()->sendButton()->isEnabled());
        QTest::keyClicks(editor, "Thanks");
        QVERIFY(sheet.view()->review()->sendButton()->isEnabled());
        // Tab leaves the box for the send button, and Space sends.
        QTest::keyClick(editor, Qt::Key_Tab);
        // The button can take focus because the reply has enabled it; Qt's Tab order passes over
        // disabled widgets.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet.view()->review()->sendButton()));
        // Shows that Tab moved the focus and did not also type a tab character into the reply.
        QCOMPARE(editor->toPlainText(), QStringLiteral("  Thanks"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(sheet.stored().review->answered);
        QVERIFY(!sheet.store.showOrder().has_value());
    }

    // Ctrl+Return in the reply box sends it, as in the other editors; not while it is blank.
    void controlReturnSendsTheReply()
    {
        Sheet sheet(makeOrder("completed", Review{5, "Отлично", false}));
        QPlainTextEdit* editor = sheet.view()->review()->replyEdit()->editor();
        editor->setFocus();
        QTest::keyClicks(editor, "  ");
        // The shortcut obeys the same rule as the button: with two spaces in the box nothing is
        // saved and the sheet stays open.
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!sheet.stored().review->answered);
        QVERIFY(sheet.store.showOrder().has_value());
        QTest::keyClicks(editor, "Thanks");
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(sheet.stored().review->answered);
        QVERIFY(!sheet.store.showOrder().has_value());
    }

    void reviewBlock_data()
    {
        // QtTest checks the type of a streamed value against its column when the row is built,
        // hence the explicit std::optional around each Review below.
        QTest::addColumn<std::optional<Review>>("review");
        QTest::addColumn<int>("stars");
        QTest::addColumn<bool>("replyBox");
        QTest::newRow("negative rating: all empty") << std::optional<Review>(Review{-3, "?", false}) << 0 << true;
        QTest::newRow("zero") << std::optional<Review>(Review{0, "?", false}) << 0 << true;
        QTest::newRow("three") << std::optional<Review>(Review{3, "норм", false}) << 3 << true;
        QTest::newRow("five, answered") << std::optional<Review>(Review{5, "супер", true}) << 5 << false;
        QTest::newRow("beyond five: all filled") << std::optional<Review>(Review{9, "!!!", true}) << 5 << false;
    }
    void reviewBlock()
    {
        QFETCH(std::optional<Review>, review);
        QFETCH(int, stars);
        QFETCH(bool, replyBox);
        Sheet sheet(makeOrder("completed", review));
        OrderDetailReview* block = sheet.view()->review();
        QVERIFY(block != nullptr);
        // Filled stars are the rating held between 0 and 5: -3 gives 0, 3 gives 3 and 9 gives 5.
        // The rating in the order itself may lie outside that range.
        QCOMPARE(block->stars()->filled(), stars);
        QCOMPARE(OrderDetailStars::filledCount(review->rating), stars);
        // The reply box and its send button come and go together, and the answered mark takes
        // their place, so a review shows one or the other.
        QCOMPARE(block->replyEdit() != nullptr, replyBox);
        QCOMPARE(block->sendButton() != nullptr, replyBox);
        QCOMPARE(block->findChild<QWidget*>(QStringLiteral("orderReviewAnswered")) != nullptr, review->answered);
    }

    void figures_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("payout");
        // The decimals matter: an integer literal would not match the double column.
        QTest::newRow("usual") << 1500.0 << 150.0 << 1350.0;
        // The payout is a plain difference with no floor at zero: 100 - 150 = -50.
        QTest::newRow("fee above the price: negative payout") << 100.0 << 150.0 << -50.0;
        QTest::newRow("free") << 0.0 << 0.0 << 0.0;
    }
    void figures()
    {
        QFETCH(double, price);
        QFETCH(double, fee);
        QFETCH(double, payout);
        Order order = makeOrder("paid");
        order.price = price;
        order.fee = fee;
        Sheet sheet(order);
        const auto value = [&](const char* name) {
            return sheet.view()->findChild<OrderDetailCell*>(QLatin1String(name))->value();
        };
        QCOMPARE(value("orderBuyerCell"), QStringLiteral("Kirill_PRO"));
        QCOMPARE(value("orderPriceCell"), Fmt::money(price));
        // The fee is shown as a deduction, with U+2212 rather than a hyphen in front, and the sign
        // stays even when the fee is zero.
        QCOMPARE(value("orderFeeCell"), QStringLiteral("\u2212") + Fmt::money(fee));
        QCOMPARE(value("orderPayoutCell"), Fmt::money(payout));
        QCOMPARE(OrderDetailView::payout(order), payout);
        auto* info = sheet.view()->findChild<OrderDetailInfoLine*>();
        QCOMPARE(info->createdText(), Fmt::time(order.createdAt));
        // An order keeps no time of change, so the "updated" text is also counted from its
        // creation.
        QCOMPARE(info->updatedText(), Fmt::ago(order.createdAt));
        // Painting a value that does not fit (shrunk, then cut) is safe in both themes.
        for (const Appearance appearance : {Appearance::Dark, Appearance::Light}) {
            Palette::setAppearance(appearance);
            // grab() paints the sheet into a pixmap at once, which runs the cells' drawing code
            // without waiting for a paint event.
            QVERIFY(!sheet.view()->grab().isNull());
        }
    }

    void writeToBuyer()
    {
        {
            AppState state = stateWith(makeOrder("paid"));
            // Moves n2 from index 1 to index 2, which is where its unread count is read below.
            state.chats.prepend(makeChat("n0", "someone else"));
            Sheet sheet(state);
            // Starts in the orders section so that the switch to the chats is a visible change.
            sheet.store.select(AppSection::Orders);
            // Two dialogs carry the buyer's name: the first in the store's order wins.
            sheet.click("orderWriteBuyer");
            QCOMPARE(sheet.store.selectedChat(), std::optional<QString>(QStringLiteral("n2")));
            QCOMPARE(sheet.store.section(), AppSection::Chats);
            QVERIFY(!sheet.store.showOrder().has_value());
            // Reading the dialog is the chats screen's business.
            QCOMPARE(sheet.store.state().chats.at(2).unread, 2);
        }

        // Names must match exactly; with none, there is no button.
        AppState state = stateWith(makeOrder("paid"));
        // One name differs in letter case, the other by a trailing space; neither may count as the
        // buyer.
        state.chats = {makeChat("n1", "kirill_pro"), makeChat("n2", "Kirill_PRO ")};
        Sheet other(state);
        QVERIFY(other.button("orderWriteBuyer") == nullptr);
        QVERIFY(!OrderDetailView::buyerChat(state.chats, "Kirill_PRO"));
    }

    void sheetShowsItsOwnCopy()
    {
        Sheet sheet(makeOrder("paid"));
        QPointer<OrderDetailView> view = sheet.view();
        // A change made elsewhere while the sheet is open: the same sheet, the order as it was opened.
        AppState changed = sheet.store.state();
        // A completed order offers no complete button, so the button still being there afterwards
        // shows that the sheet was not rebuilt from the new state.
        changed.orders[0].status = QStringLiteral("completed");
        sheet.store.replaceState(changed);
        QCOMPARE(sheet.view(), view.data());
        QCOMPARE(view->order().status, QStringLiteral("paid"));
        QVERIFY(sheet.button("orderComplete") != nullptr);
    }

    void everyControlIsNamed()
    {
        // A paid order with an unanswered review brings out the most controls: both order actions
        // and the reply box with its send button.
        Sheet sheet(makeOrder("paid", Review{2, "так себе", false}));
        const QList<QAbstractButton*> buttons = sheet.view()->findChildren<QAbstractButton*>();
        QCOMPARE(buttons.size(), 5);  // close, write, refund, complete, send
        for (QAbstractButton* button : buttons) {
            QVERIFY(!button->objectName().isEmpty());
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet.button("sheetClose"))->text(QAccessible::Name),
                 QStringLiteral("Закрыть"));
        // The keyboard starts on the close button and visits every control, top to bottom; the
        // send button waits for a reply.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet.button("sheetClose")));
        QStringList visited;
        // Five presses from the close button make a full round. The stops are not the five buttons
        // counted above: the editor joins them, and the disabled send button drops out.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // Past the last control the keyboard comes round to the first: the sheet keeps it.
        QCOMPARE(visited,
                 (QStringList{"orderReplyEdit", "orderWriteBuyer", "orderRefund", "orderComplete", "sheetClose"}));
        // Stepping back from the close button must wrap the other way, to the last control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("orderComplete"));
        // Arming the refund changes the spoken name along with the visible text, so a screen
        // reader user also learns that a second press is needed.
        sheet.click("orderRefund");
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet.button("orderRefund"))->text(QAccessible::Name),
                 QStringLiteral("Точно вернуть?"));
        QPlainTextEdit* editor = sheet.view()->review()->replyEdit()->editor();
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                 QStringLiteral("Ответ на отзыв"));
        QCOMPARE(sheet.view()->review()->stars()->accessibleName(), QStringLiteral("Оценка: 2 из 5"));
    }
};

// Provides main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestOrderDetailView)
#include "TestOrderDetailView.moc"
