// The orders screen on real widgets: chip counts against the filters, the turnover and revenue
// figures, rows and their status looks, opening an order, keyboard use, and rows mirrored in place.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "model/Fmt.h"
#include "screens/orders/OrdersColumns.h"
#include "screens/orders/OrdersDelegate.h"
#include "screens/orders/OrdersFilterChipStyle.h"
#include "screens/orders/OrdersList.h"
#include "screens/orders/OrdersModel.h"
#include "screens/orders/OrdersOverview.h"
#include "screens/orders/OrdersRow.h"
#include "screens/orders/OrdersView.h"
#include "theme/OrderStatusTint.h"
#include "theme/ScreenHeader.h"
#include "theme/StyledButton.h"
#include "theme/TableColumns.h"
#include "theme/TextLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives a real OrdersView over a test store and checks both directions: mouse and key input must
// end up in the store, and store changes must come back as model signals, labels and scroll
// position. Most of the widget tests build a Screen, act on a chip, row or button, then compare
// what the store, the model and the overview report. Row looks, initials, the star and the column
// grid are checked through static helpers without a window. The metatypes declared first let these
// types travel through QTest data columns.
Q_DECLARE_METATYPE(OrderFilter)
Q_DECLARE_METATYPE(AppState)
Q_DECLARE_METATYPE(std::optional<Review>)
Q_DECLARE_METATYPE(Palette::Role)

namespace {

// The time the test clock starts at; raising lots is expected to stamp exactly this value, so it
// has to be a fixed UTC moment.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The id also goes into the title and buyer, so rows built from different ids differ in every text
// cell.
Order makeOrder(const QString& id, double price, const QString& status, std::optional<Review> review = std::nullopt)
{
    Order order;
    order.id = id;
    order.lotId = QStringLiteral("L1");
    order.game = QStringLiteral("Genshin Impact");
    order.title = QStringLiteral("Кристаллы ") + id;
    order.price = price;
    // The same tenth that the revenue line takes off: a price of 1000 carries a fee of 100.
    order.fee = price / 10;
    order.buyer = QStringLiteral("buyer_") + id;
    order.status = status;
    order.createdAt = QStringLiteral("2026-02-28T10:00:00Z");
    order.review = std::move(review);
    return order;
}

// Every status the screen knows, and one it does not.
AppState mixedState()
{
    // Tests rely on these positions and prices: index 2 is the only completed order, index 4 is
    // the dispute, and everything but the refunded 700 adds up to 3900.
    AppState state = AppState::empty();
    state.orders = {
        makeOrder("A1", 1000, "paid"),    makeOrder("A2", 500, "delivered"), makeOrder("A3", 2000, "completed"),
        makeOrder("A4", 700, "refunded"), makeOrder("A5", 300, "dispute"),   makeOrder("A6", 100, "on_hold"),
    };
    return state;
}

// Statuses repeat every five orders, so three of each five (paid, delivered, dispute) pass the
// active filter. Ids are padded to five digits: number 6 is N00006, and 6 % 5 = 1 makes it
// delivered.
AppState manyOrders(int count)
{
    AppState state = AppState::empty();
    static const char* const statuses[] = {"paid", "delivered", "completed", "refunded", "dispute"};
    for (int i = 0; i < count; ++i)
        state.orders.append(makeOrder(QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0')), 100 + i, statuses[i % 5]));
    return state;
}

// A shown orders window with its own store and data folder. Tests reach the parts of the view
// through the accessors, so each Screen starts from exactly the state it was given.
struct Screen {
    explicit Screen(AppState state, QSize size = QSize(1200, 800)) : store(std::move(state))
    {
        view = std::make_unique<OrdersView>(store);
        view->resize(size);
        view->show();
        // Qt reports a focus widget only for the active window, so the keyboard tests depend on
        // this call.
        QApplication::setActiveWindow(view.get());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    OrdersList* list() const { return view->list(); }
    OrdersModel* model() const { return view->model(); }
    OrdersOverview* overview() const { return view->overview(); }

    // Order ids from top to bottom as the model lists them. The model also has rows that are not
    // orders, and asking those for an order would be wrong, hence the isOrder check.
    QStringList shownIds() const
    {
        QStringList ids;
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->isOrder(row))
                ids << model()->order(row).id;
        return ids;
    }

    // Looks for the model's placeholder row, which is expected exactly when no order passes the
    // filter.
    bool showsEmptyText() const
    {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->kind(row) == OrdersModel::Kind::Empty)
                return true;
        return false;
    }

    // Counts come out in the order of kAllOrderFilters, which the expected lists follow: all,
    // active, done, refunded. The cast is unchecked, so every chip must keep an
    // OrdersFilterChipStyle as its look.
    QList<qint64> chipCounts() const
    {
        QList<qint64> counts;
        for (const OrderFilter filter : kAllOrderFilters)
            // The chip's look carries its count.
            counts << static_cast<const OrdersFilterChipStyle&>(overview()->chip(filter)->look()).count;
        return counts;
    }

    // Clicks the middle of the order's row. It scrolls first because visualRect is in viewport
    // coordinates, and a row out of sight would put the click outside the viewport.
    void clickOrder(const QString& id)
    {
        const int row = model()->rowOf(id);
        // Orders never sit in row 0, so both a zero and a negative answer count as not found.
        QVERIFY(row > 0);
        list()->scrollTo(model()->index(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(model()->index(row)).center());
    }

    // Declaration order matters: the clock and data folder exist before the store and outlive it,
    // and the view, which is built on the store, is destroyed first.
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<OrdersView> view;
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data feeds the rows to the test
// of the same name. Tests share no members, so they can run alone or in any order.
class TestOrdersView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- figures and chips against the filter -----------------------------------------------

    void filters_data()
    {
        QTest::addColumn<AppState>("state");
        QTest::addColumn<OrderFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("turnover");
        QTest::addColumn<QList<qint64>>("counts");  // all, active, done, refunded over every order

        // The three narrower counts add up to 5, not 6: the on_hold order belongs to none of them
        // and is counted only under all.
        const QList<qint64> mixedCounts = {6, 3, 1, 1};
        // Refunded orders are listed but add nothing; an unknown status adds to the turnover.
        QTest::newRow("all") << mixedState() << OrderFilter::All << QStringList{"A1", "A2", "A3", "A4", "A5", "A6"}
                             << 3900.0 << mixedCounts;
        // A dispute is still in work.
        QTest::newRow("active includes dispute")
            << mixedState() << OrderFilter::Active << QStringList{"A1", "A2", "A5"} << 1800.0 << mixedCounts;
        QTest::newRow("done") << mixedState() << OrderFilter::Done << QStringList{"A3"} << 2000.0 << mixedCounts;
        QTest::newRow("refunded lists but adds nothing")
            << mixedState() << OrderFilter::Refunded << QStringList{"A4"} << 0.0 << mixedCounts;

        // Taking out A3, the only completed order, leaves the done filter empty while the other
        // chips still count five orders. This separates an empty filter from an empty store.
        AppState noneDone = mixedState();
        noneDone.orders.removeAt(2);
        QTest::newRow("done without a completed order")
            << noneDone << OrderFilter::Done << QStringList{} << 0.0 << QList<qint64>{5, 3, 0, 1};
        QTest::newRow("no orders at all")
            << AppState::empty() << OrderFilter::All << QStringList{} << 0.0 << QList<qint64>{0, 0, 0, 0};
    }
    // Checks one filter from the click to every figure that depends on it. Rows, turnover and
    // revenue follow the filter, while the chip counts must stay those of the whole store.
    void filters()
    {
        QFETCH(AppState, state);
        QFETCH(OrderFilter, filter);
        QFETCH(QStringList, rows);
        QFETCH(double, turnover);
        QFETCH(QList<qint64>, counts);
        Screen screen(state);

        // Through the chip, as the seller does it.
        QTest::mouseClick(screen.overview()->chip(filter), Qt::LeftButton);
        QCOMPARE(screen.store.orderFilter(), filter);

        QCOMPARE(screen.shownIds(), rows);
        QCOMPARE(screen.showsEmptyText(), rows.isEmpty());
        QCOMPARE(screen.overview()->header()->title(), QStringLiteral("Сделки"));
        // The three word forms are the Russian plurals for 1, 3 and 6 records. The count includes
        // refunded orders although the turnover leaves them out, so the refunded case reads one
        // record with zero turnover.
        QCOMPARE(
            screen.overview()->header()->subtitle(),
            Fmt::count(rows.size(), QStringLiteral("запись"), QStringLiteral("записи"), QStringLiteral("записей")) +
                QStringLiteral(" · оборот ") + Fmt::money(turnover) + QStringLiteral(" · комиссия FunPay 10%"));
        // Nine tenths of the turnover on show: 1800 under the active filter gives 1620.
        QCOMPARE(screen.overview()->revenueLabel()->text(),
                 QStringLiteral("Выручка после комиссии: ") + Fmt::money(turnover * 0.9));
        QCOMPARE(screen.chipCounts(), counts);
        // Exactly one chip may be checked, so choosing a filter has to release the one before it.
        for (const OrderFilter other : kAllOrderFilters)
            QCOMPARE(screen.overview()->chip(other)->isChecked(), other == filter);
    }

    void statusLooks_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Palette::Role>("tint");
        QTest::newRow("paid") << "paid"
                              << "Оплачен" << Palette::Role::amber;
        QTest::newRow("delivered") << "delivered"
                                   << "Выдан" << Palette::Role::blue;
        QTest::newRow("completed") << "completed"
                                   << "Завершён" << Palette::Role::green;
        QTest::newRow("refunded") << "refunded"
                                  << "Возврат" << Palette::Role::red;
        // Shares its tint with refunded, so only the title tells the two apart.
        QTest::newRow("dispute is red") << "dispute"
                                        << "Спор" << Palette::Role::red;
        QTest::newRow("unknown shown as it is") << "on_hold"
                                                << "on_hold" << Palette::Role::textMuted;
        // Statuses are matched exactly. "Paid" is not "paid", so it is treated as unknown: shown
        // as written, in the muted colour.
        QTest::newRow("case matters") << "Paid"
                                      << "Paid" << Palette::Role::textMuted;
    }
    // The title has to be in the accessible text too, since a tint says nothing to a screen
    // reader.
    void statusLooks()
    {
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(Palette::Role, tint);
        const Order order = makeOrder("S1", 10, status);
        QCOMPARE(order.statusTitle(), title);
        QCOMPARE(statusTint(status), tint);
        QVERIFY(OrdersRow::accessibleText(order).contains(title));
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("initials");
        QTest::newRow("latin") << "Kirill_PRO"
                               << "KI";
        // The initials are the first two letters of the whole name, not the first letter of each
        // word.
        QTest::newRow("cyrillic") << "мария смирнова"
                                  << "МА";
        QTest::newRow("one character") << "z"
                                       << "Z";
        QTest::newRow("empty") << ""
                               << "";
        // The letter and its accent are two code units but one visible character. Cutting two
        // units would give only the accented E and lose the V.
        QTest::newRow("combining accent is one character") << QStringLiteral("e\u0301va") << QStringLiteral("E\u0301V");
        // The emoji is a surrogate pair, so two UTF-16 units would hold the fox alone; counting
        // whole characters gives the fox and F.
        QTest::newRow("emoji") << QStringLiteral("🦊fox") << QStringLiteral("🦊F");
    }
    void rowTexts()
    {
        QFETCH(QString, buyer);
        QFETCH(QString, initials);
        QCOMPARE(OrdersRow::initials(buyer), initials);
    }

    // The star depends on the review's last field, not on there being a review: an answered one
    // shows no star, an unanswered one does.
    void reviewStar_data()
    {
        QTest::addColumn<std::optional<Review>>("review");
        QTest::addColumn<bool>("star");
        QTest::newRow("no review") << std::optional<Review>() << false;
        QTest::newRow("answered") << std::optional<Review>(Review{5, "ok", true}) << false;
        QTest::newRow("waiting for an answer") << std::optional<Review>(Review{2, "slow", false}) << true;
    }
    void reviewStar()
    {
        QFETCH(std::optional<Review>, review);
        QFETCH(bool, star);
        QCOMPARE(OrdersRow::showsStar(makeOrder("R1", 10, "completed", review)), star);
    }

    // The header row and every order row cut their content with the same grid: fixed cells keep
    // their widths and order, and only the lot column gives way, never below nothing.
    void columnsStayApart_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::newRow("wide window") << qreal(1200);
        // Seven columns have six gaps, so at this width the lot column comes out exactly 0 wide.
        // It is the edge between giving way and having nothing left to give.
        QTest::newRow("just the fixed cells")
            << qreal(OrdersColumns::kOrderWidth + OrdersColumns::kBuyerWidth + OrdersColumns::kPriceWidth +
                     OrdersColumns::kFeeWidth + OrdersColumns::kDateWidth + OrdersColumns::kStatusWidth +
                     6 * TableColumns::kSpacing);
        QTest::newRow("narrower than the fixed cells") << qreal(300);
        QTest::newRow("nothing") << qreal(0);
    }
    void columnsStayApart()
    {
        QFETCH(qreal, width);
        // The left and top are not zero, so a grid that forgot to add the content's offset would
        // fail.
        const QRectF content(36, 120, width, 24);
        const OrdersColumns c = OrdersColumns::in(content);
        const QList<QPair<QRectF, qreal>> fixed = {
            {c.order, OrdersColumns::kOrderWidth}, {c.buyer, OrdersColumns::kBuyerWidth},
            {c.price, OrdersColumns::kPriceWidth}, {c.fee, OrdersColumns::kFeeWidth},
            {c.date, OrdersColumns::kDateWidth},   {c.status, OrdersColumns::kStatusWidth}};
        for (const auto& [cell, cellWidth] : fixed) {
            QCOMPARE(cell.width(), cellWidth);
            QCOMPARE(cell.top(), content.top());
            QCOMPARE(cell.height(), content.height());
        }
        QCOMPARE(c.order.left(), content.left());
        // The order cell is held to the left edge and the status cell to the right one, even when
        // the content is too narrow for both.
        QCOMPARE(c.status.right(), content.right());
        // Covers only the cells from buyer to status, which keep their gaps at any width. The gap
        // between order and buyer is left out because the lot column takes it up and it shrinks
        // with the window.
        for (const auto& [left, right] : {qMakePair(c.buyer, c.price), qMakePair(c.price, c.fee),
                                          qMakePair(c.fee, c.date), qMakePair(c.date, c.status)})
            QCOMPARE(right.left() - left.right(), TableColumns::kSpacing);
        QCOMPARE(c.lot.left(), c.order.right() + TableColumns::kSpacing);
        QCOMPARE(c.lot.top(), content.top());
        QCOMPARE(c.lot.height(), content.height());
        // The lot gets what remains between the order and buyer cells, less a gap on each side. In
        // narrow content that is negative, and the expected width stops at 0.
        QCOMPARE(c.lot.width(), std::max<qreal>(0, c.buyer.left() - TableColumns::kSpacing - c.lot.left()));
    }

    void rowsAndRules()
    {
        AppState state = mixedState();
        // A second order with the last order's id: neither gets a rule under it.
        state.orders.insert(1, makeOrder("A6", 50, "paid"));
        Screen screen(state);
        QStringList ruled;
        int last = -1;
        for (int row = 0; row < screen.model()->rowCount(); ++row) {
            if (!screen.model()->isOrder(row))
                continue;
            if (screen.model()->ruleBelow(row))
                ruled << screen.model()->order(row).id;
            // A later match overwrites an earlier one, so the lowest matching row is kept. The two
            // A6 orders differ in price, and 100 rather than 50 proves it is the one at the end.
            if (screen.model()->isLast(row))
                last = row;
        }
        // The extra parentheses keep the commas of the braced list from being read as more macro
        // arguments.
        QCOMPARE(ruled, (QStringList{"A1", "A2", "A3", "A4", "A5"}));
        QCOMPARE(screen.model()->order(last).id, QStringLiteral("A6"));
        QCOMPARE(screen.model()->order(last).price, 100.0);
        // The fee starts with the true minus sign U+2212, not a hyphen, so a search for "-" would
        // not find it.
        QCOMPARE(OrdersRow::feeText(12.5), QStringLiteral("\u2212") + Fmt::money(12.5));
        // The whole screen paints in both themes without trouble.
        for (const Appearance appearance : {Appearance::Dark, Appearance::Light}) {
            Palette::setAppearance(appearance);
            // Grabbing renders the widget and its children into a pixmap, which runs the paint
            // code without comparing any pixels.
            QVERIFY(!screen.view->grab().isNull());
        }
    }

    // --- opening orders -------------------------------------------------------------------------

    void clickOpensTheOrder()
    {
        Screen screen(mixedState());
        screen.clickOrder("A3");
        QVERIFY(screen.store.showOrder().has_value());
        QCOMPARE(screen.store.showOrder()->id, QStringLiteral("A3"));
        // Another row while a sheet is open replaces the order.
        screen.clickOrder("A5");
        QCOMPARE(screen.store.showOrder()->id, QStringLiteral("A5"));

        // The header and the card's title row open nothing.
        screen.store.setShowOrder(std::nullopt);
        // Row 1 is a model row that is not an order. The store was cleared just before, because A5
        // left open would look the same as a click that opened something.
        QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {},
                          screen.list()->visualRect(screen.model()->index(1)).center());
        QVERIFY(!screen.store.showOrder().has_value());
        // A press that slides off its row before release is not a click.
        const QRect a1 = screen.list()->visualRect(screen.model()->index(screen.model()->rowOf("A1")));
        const QRect a2 = screen.list()->visualRect(screen.model()->index(screen.model()->rowOf("A2")));
        // Both rectangles are measured beforehand so that nothing has to be looked up between
        // press and release.
        QTest::mousePress(screen.list()->viewport(), Qt::LeftButton, {}, a1.center());
        QTest::mouseRelease(screen.list()->viewport(), Qt::LeftButton, {}, a2.center());
        QVERIFY(!screen.store.showOrder().has_value());
    }

    // Follows the keyboard through the whole screen: Tab order, the chip group, walking and
    // opening rows, and finally a list with nothing in it.
    void keyboardWalksAndOpens()
    {
        Screen screen(mixedState());
        // Tab goes through the header buttons and the chosen chip to the table; the chips are one
        // group, walked with the arrows like radio buttons.
        QWidget* exportButton = screen.view->findChild<QWidget*>(QStringLiteral("ordersExport"));
        exportButton->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            // Each key goes to whatever has the focus at that moment, so the three steps follow
            // the real tab chain from the export button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"ordersRaiseAll", "ordersFilter_all", "ordersList"}));
        screen.overview()->chip(OrderFilter::All)->setFocus(Qt::TabFocusReason);
        // Two steps right go from all past active to done. This is checked as a move of the focus;
        // the filter is checked after Space.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(screen.overview()->chip(OrderFilter::Done)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(screen.store.orderFilter(), OrderFilter::Done);
        // Brings back all six rows, as the steps below walk from A1 to A6.
        screen.store.setOrderFilter(OrderFilter::All);

        screen.list()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(screen.list()->hasFocus());
        // With no row chosen before, the keyboard starts on the first order and skips the rows
        // above it.
        QCOMPARE(screen.list()->keyboardRow(), screen.model()->rowOf("A1"));
        QTest::keyClick(screen.list(), Qt::Key_Down);
        QTest::keyClick(screen.list(), Qt::Key_Down);
        // Two steps down from A1 pass A2 and reach A3.
        QCOMPARE(screen.list()->keyboardRow(), screen.model()->rowOf("A3"));
        QTest::keyClick(screen.list(), Qt::Key_Return);
        QCOMPARE(screen.store.showOrder()->id, QStringLiteral("A3"));
        QTest::keyClick(screen.list(), Qt::Key_End);
        QTest::keyClick(screen.list(), Qt::Key_Down);  // stays on the last order
        QTest::keyClick(screen.list(), Qt::Key_Space);
        // Return had opened A3, so seeing A6 here proves both that Space opens and that End
        // reached the last order.
        QCOMPARE(screen.store.showOrder()->id, QStringLiteral("A6"));
        QTest::keyClick(screen.list(), Qt::Key_Home);
        QTest::keyClick(screen.list(), Qt::Key_Up);  // stays on the first
        QCOMPARE(screen.list()->keyboardRow(), screen.model()->rowOf("A1"));

        // An empty filter has nothing to open.
        screen.store.setOrderFilter(OrderFilter::Done);
        // A3 is the only completed order, so making it paid empties the done filter while it is on
        // show.
        screen.store.updateOrder("A3", "paid");
        // A6 is still open from the steps above and has to be cleared, or the last check could not
        // tell whether Return opened anything.
        screen.store.setShowOrder(std::nullopt);
        QVERIFY(screen.showsEmptyText());
        screen.list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen.list(), Qt::Key_Down);
        QTest::keyClick(screen.list(), Qt::Key_Return);
        QVERIFY(!screen.store.showOrder().has_value());
    }

    void headerButtons()
    {
        AppState state = mixedState();
        Lot lot;
        lot.id = "L1";
        lot.game = "Genshin Impact";
        lot.active = true;
        state.lots = {lot};
        Screen screen(state);
        // The export writes the orders of the filter on show as a table.
        QTemporaryDir target;
        // Answers the question of where to save with a path in the temporary folder, keeping the
        // suggested file name. The lambda refers to target, so the export may only run while
        // target is alive.
        screen.store.setSavePathChooser([&](const QString& name) { return target.filePath(name); });
        screen.store.setOrderFilter(OrderFilter::Active);
        auto* exportButton = screen.view->findChild<StyledButton*>(QStringLiteral("ordersExport"));
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QFile table(target.filePath(QStringLiteral("tarvello-orders.csv")));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // Compared byte for byte with the store's own table for the orders it currently lists.
        // This checks the route from the button to the file, not the table format itself.
        QCOMPARE(table.readAll(), AppStore::ordersCsv(screen.store.orders()));
        QVERIFY(screen.store.toast().value_or(QString()).startsWith(QStringLiteral("Сохранено в CSV: ")));
        QCOMPARE(screen.store.toastIcon(), QStringLiteral("square.and.arrow.up"));
        QCOMPARE(screen.store.toastTint(), QStringLiteral("blue"));
        // Exporting only reads: the full list must still equal a fresh copy of the fixture.
        QCOMPARE(screen.store.state().orders, mixedState().orders);

        QTest::mouseClick(screen.view->findChild<StyledButton*>(QStringLiteral("ordersRaiseAll")), Qt::LeftButton);
        QCOMPARE(screen.store.toast().value_or(QString()), QStringLiteral("Поднято лотов: 1"));
        // The clock has not been moved, so the raise time is exactly the fixed start time.
        QCOMPARE(screen.store.state().lots.constFirst().raisedAt, Fmt::isoString(kNow));
    }

    // Both screens hold the same orders and differ only in density: the first copies the state
    // before the setting is changed.
    void compactRowsAreShorter()
    {
        AppState state = mixedState();
        Screen comfortable(state);
        state.settings.density = QStringLiteral("compact");
        Screen compact(state);
        // Measures the first order row, as the other kinds of row may have a different height.
        const auto height = [](const Screen& screen) {
            for (int row = 0; row < screen.model()->rowCount(); ++row)
                if (screen.model()->isOrder(row))
                    return screen.list()->visualRect(screen.model()->index(row)).height();
            return 0;
        };
        // The gap must be more than 6 pixels: against a comfortable row of 50, a compact one may
        // be 43 but not 44.
        QVERIFY2(height(compact) < height(comfortable) - 6,
                 qPrintable(QStringLiteral("%1 against %2").arg(height(compact)).arg(height(comfortable))));
    }

    void everyControlIsNamed()
    {
        Screen screen(mixedState());
        const QList<QAbstractButton*> buttons = screen.view->findChildren<QAbstractButton*>();
        // A fixed number, so adding a button to the screen means updating it and thereby checking
        // the new button's name and focus.
        QCOMPARE(buttons.size(), 6);  // two header buttons, four chips
        for (QAbstractButton* button : buttons) {
            QVERIFY2(!button->objectName().isEmpty(), qPrintable(button->text()));
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            QVERIFY(face != nullptr);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
        QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(screen.overview()->chip(OrderFilter::All));
        QVERIFY(chip->state().checked);
        QCOMPARE(chip->text(QAccessible::Name), QStringLiteral("Все"));
        // The count is given as the description and kept out of the name, which stays the plain
        // filter title.
        QCOMPARE(chip->text(QAccessible::Description), QStringLiteral("6 сделок"));
        const QModelIndex row = screen.model()->index(screen.model()->rowOf("A5"));
        // Index 4 of the fixture is A5, the dispute. The model must hand assistive tools the same
        // text the row helper builds.
        QCOMPARE(row.data(Qt::AccessibleTextRole).toString(),
                 OrdersRow::accessibleText(screen.store.state().orders[4]));
        QVERIFY(row.data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Спор")));
    }

    // --- store changes mirrored in place ---------------------------------------------------------

    void statusChangeRepaintsOneRow()
    {
        Screen screen(mixedState());
        // The spies start after the window is filled, so they see only what the update causes.
        QSignalSpy changed(screen.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(screen.model(), &QAbstractItemModel::rowsInserted);
        screen.store.updateOrder("A2", "completed");
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 1);
        const int row = screen.model()->rowOf("A2");
        // The signal's first and last index must be the same row, or more than A2 would be
        // repainted.
        QCOMPARE(changed.constFirst().at(0).toModelIndex().row(), row);
        QCOMPARE(changed.constFirst().at(1).toModelIndex().row(), row);
        QCOMPARE(screen.model()->order(row).status, QStringLiteral("completed"));
        // A2 went from delivered to completed: active drops from 3 to 2 and done rises from 1 to
        // 2, while the total stays 6.
        QCOMPARE(screen.chipCounts(), (QList<qint64>{6, 2, 2, 1}));

        // Under a filter the order leaves the list, and the figures follow.
        screen.store.setOrderFilter(OrderFilter::Active);
        screen.store.updateOrder("A1", "refunded");
        // A2 was already out of the active orders, so refunding A1 leaves only A5 and its 300.
        QCOMPARE(screen.shownIds(), (QStringList{"A5"}));
        QCOMPARE(screen.overview()->header()->subtitle(),
                 QStringLiteral("1 запись · оборот ") + Fmt::money(300) + QStringLiteral(" · комиссия FunPay 10%"));
    }

    // An order that leaves the filter takes only its own row away: the keyboard's row stays on its
    // order, and the rows around are not rebuilt.
    void anOrderLeavingTheFilterTakesOnlyItsRow()
    {
        // Of 30 orders 18 are active. Position 2 is N00004, position 6 is N00010 and position 7 is
        // N00011, so the leaving row sits above both rows being watched.
        Screen screen(manyOrders(30));
        screen.store.setOrderFilter(OrderFilter::Active);
        const QStringList before = screen.shownIds();
        QVERIFY(before.size() > 8);
        const QString kept = before.at(6);
        const QString leaving = before.at(2);
        screen.list()->setCurrentIndex(screen.model()->index(screen.model()->rowOf(kept)));
        // A persistent index follows its row when others are removed but turns invalid on a model
        // reset, which is how a full rebuild would show up.
        QPersistentModelIndex neighbour = screen.model()->index(screen.model()->rowOf(before.at(7)));

        QSignalSpy removed(screen.model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(screen.model(), &QAbstractItemModel::rowsInserted);
        screen.store.updateOrder(leaving, "completed");

        QCOMPARE(removed.count(), 1);
        // Arguments 1 and 2 of rowsRemoved are the first and last row; equal values mean a single
        // row went.
        QCOMPARE(removed.constFirst().at(1).toInt(), removed.constFirst().at(2).toInt());
        QCOMPARE(inserted.count(), 0);
        QStringList expected = before;
        expected.removeOne(leaving);
        QCOMPARE(screen.shownIds(), expected);
        // The current row number moves up by one with the removal, so the order behind it is
        // compared and not the number.
        QCOMPARE(screen.model()->order(screen.list()->currentIndex().row()).id, kept);
        QVERIFY(neighbour.isValid());
        QCOMPARE(screen.model()->order(neighbour.row()).id, before.at(7));
    }

    void scrollPositionSurvives()
    {
        Screen screen(manyOrders(400), QSize(1200, 700));
        QScrollBar* bar = screen.list()->verticalScrollBar();
        // The scroll range is set once the rows are laid out, so this waits for it; a value set
        // earlier would be cut to the old maximum.
        QTRY_VERIFY(bar->maximum() > 3000);
        bar->setValue(2500);
        // Becomes null if the widget is destroyed, which a plain pointer could not show.
        QPointer<QWidget> overview = screen.overview();

        // A status change elsewhere in the list.
        screen.store.updateOrder("N00006", "completed");
        QCOMPARE(bar->value(), 2500);
        // A new filter: fewer rows, same place while it still exists.
        QTest::mouseClick(screen.overview()->chip(OrderFilter::Active), Qt::LeftButton);
        // Of 400 orders 240 start out active. N00006 was delivered and has just been completed,
        // which leaves 239.
        QCOMPARE(screen.shownIds().size(), 239);
        QCOMPARE(bar->value(), 2500);
        // Orders arriving from outside (a live refresh).
        AppState more = screen.store.state();
        more.orders.prepend(makeOrder("NEW", 10, "paid"));
        // Hands over a whole new state, not a single order's change, and the scroll value must
        // survive that as well.
        screen.store.replaceState(more);
        QCOMPARE(bar->value(), 2500);
        QCOMPARE(screen.shownIds().constFirst(), QStringLiteral("NEW"));
        // The header block (and any focus in it) is never rebuilt.
        QCOMPARE(static_cast<QWidget*>(screen.overview()), overview.data());
        QVERIFY(!overview.isNull());
    }
};

// Provides a main that creates the application and runs the slots. The moc include after it is
// needed because a Q_OBJECT class defined in a source file has its generated code compiled in
// here.
QTEST_MAIN(TestOrdersView)
#include "TestOrdersView.moc"
