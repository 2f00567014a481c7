// The statistics screen on real widgets: the period and its totals, the chart's series and marks,
// the best-selling lots with their bars, the status split, the balance, the latest events, the
// withdrawal notice, and a screen that follows the store.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "UrlCatcher.h"

#include "screens/lots/LotsOverview.h"
#include "screens/lots/LotsView.h"
#include "screens/stats/StatsActivityCard.h"
#include "screens/stats/StatsBalanceCard.h"
#include "screens/stats/StatsChartCard.h"
#include "screens/stats/StatsSalesBar.h"
#include "screens/stats/StatsStatusCard.h"
#include "screens/stats/StatsTopLotsCard.h"
#include "screens/stats/StatsView.h"
#include "storage/DemoLoader.h"
#include "theme/RevenueChart.h"
#include "theme/ScreenHeader.h"
#include "theme/StatCard.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Falls on the last day of dailySeries(), so the newest point of the series is today by the
// screen's clock.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// `count` daily points ending on 1 March 2026; day i earns (i + 1) × 100 from i + 1 orders.
QList<StatPoint> dailySeries(int count)
{
    // With a count of 3 the days are 27 February, 28 February and 1 March, earning 100, 200 and
    // 300 from 1, 2 and 3 orders. A count of 0 gives an empty series. Since no two days are equal,
    // a period that is off by one day gives a different total.
    QList<StatPoint> series;
    const QDate last(2026, 3, 1);
    for (int i = 0; i < count; ++i)
        series.append({last.addDays(i - count + 1).toString(QStringLiteral("yyyy-MM-dd")), (i + 1) * 100.0, i + 1, 0});
    return series;
}

// The title doubles as the id, so lots in one state need different titles. The 100 views are
// fixed; together with the number of orders they give the conversion.
Lot lot(const QString& title, qint64 sold)
{
    Lot made;
    made.id = title;
    made.title = title;
    made.game = QStringLiteral("Dota 2");
    made.sold = sold;
    made.views = 100;
    return made;
}

// Price and fee are chosen so that net and gross differ clearly: 1000 − 100 leaves 900. The
// creation date is one day before kNow, inside even the shortest period.
Order order(const QString& id, const QString& status)
{
    Order made;
    made.id = id;
    made.price = 1000;
    made.fee = 100;
    made.status = status;
    made.createdAt = QStringLiteral("2026-02-28T10:00:00Z");
    return made;
}

// The common starting point, which most tests change in one respect before building a Screen. The
// balance has a fraction so that rounding shows: 12450.75 has to appear as 12 451.
AppState shopState()
{
    AppState state = AppState::empty();
    state.stats.series = dailySeries(30);
    state.lots = {lot("Аркана", 12), lot("Ваучер", 3)};
    state.orders = {order("o1", "completed"), order("o2", "paid")};
    state.account.balance = 12450.75;
    state.account.frozen = 1500;
    state.account.rating = 4.9;
    state.account.reviews = 120;
    return state;
}

// Builds the view on its own store and waits until it is on screen. The wait also gives the layout
// its final sizes, which topLots() needs to measure the bars.
struct Screen {
    explicit Screen(AppState state) : store(std::move(state))
    {
        view = std::make_unique<StatsView>(store);
        view->resize(1200, 900);
        view->show();
        QApplication::setActiveWindow(view.get());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    // Presses the real button and does not set the range directly, so the handler behind it is
    // tested as well.
    void choose(int days) { QTest::mouseClick(view->periodButton(days), Qt::LeftButton); }

    // Declared in the order they depend on each other: the view comes last, so it is destroyed
    // before the store it was built on.
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<StatsView> view;
};

}  // namespace

// The tests share one pattern: prepare a state, build a Screen on it, perhaps press something, and
// read the texts back from the cards. The period lives in the view and the data in the store, so
// several tests change one and check that the other stays.
class TestStatsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void periodTotals_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("deals");
        // How many points the chart receives: the smaller of the series length and the period, so
        // 12 points stay 12 in a period of 30 days.
        QTest::addColumn<int>("charted");

        // 40 points: the last 7 earn 3 400 … 4 000 ₽, 25 900 ₽ in all, from 34 … 40 orders (259).
        QTest::newRow("7 of 40 days") << 40 << 7 << "Выручка за 7 дней"
                                      << "25 900 ₽"
                                      << "259" << 7;
        // Days 27 to 40 of the series: (27 + 40) × 14 / 2 = 469 orders, and a hundred times that
        // in revenue.
        QTest::newRow("14 of 40 days") << 40 << 14 << "Выручка за 14 дней"
                                       << "46 900 ₽"
                                       << "469" << 14;
        // Days 11 to 40: (11 + 40) × 30 / 2 = 765 orders.
        QTest::newRow("30 of 40 days") << 40 << 30 << "Выручка за 30 дней"
                                       << "76 500 ₽"
                                       << "765" << 30;
        // The whole series is used when it is shorter than the period: 1 + 2 + … + 12 = 78. The
        // title still names the chosen period and not the number of days found.
        QTest::newRow("series shorter than the range") << 12 << 30 << "Выручка за 30 дней"
                                                       << "7 800 ₽"
                                                       << "78" << 12;
        QTest::newRow("empty series") << 0 << 30 << "Выручка за 30 дней"
                                      << "0 ₽"
                                      << "0" << 0;
        QTest::newRow("empty series, 7 days") << 0 << 7 << "Выручка за 7 дней"
                                              << "0 ₽"
                                              << "0" << 0;
    }

    // Replaces the series of the shop state before the screen is built, then chooses the period by
    // a click. The orders in the state do not enter these totals: in this mode they come from the
    // series.
    void periodTotals()
    {
        QFETCH(int, points);
        QFETCH(int, range);
        QFETCH(QString, title);
        QFETCH(QString, revenue);
        QFETCH(QString, deals);
        QFETCH(int, charted);
        AppState state = shopState();
        state.stats.series = dailySeries(points);
        Screen screen(state);
        screen.choose(range);
        QCOMPARE(screen.view->range(), range);
        QCOMPARE(screen.view->revenueCard()->title(), title);
        QCOMPARE(screen.view->revenueCard()->value(), revenue);
        // The same in all rows, the empty series included, so this text does not depend on the
        // figures beside it.
        QCOMPARE(screen.view->revenueCard()->trend(), std::optional<QString>(QStringLiteral("+18%")));
        QCOMPARE(screen.view->dealsCard()->value(), deals);
        RevenueChart* chart = screen.view->chartCard()->chart();
        QCOMPARE(chart->points().size(), charted);
        // constLast() must not be called on an empty list, so the empty rows take the other
        // branch, where the chart has to leave out its marks as well.
        if (charted > 0) {
            QCOMPARE(chart->points().constLast().at.toLocalTime().date(), QDate(2026, 3, 1));
            // The last day earns the series length times 100, for example 4000 with 40 points.
            // This shows that the period was cut from the newest end and not from the oldest.
            QCOMPARE(chart->points().constLast().value, points * 100.0);
        } else {
            QVERIFY(chart->xMarkDays().isEmpty());
            QVERIFY(chart->yMarks().isEmpty());
        }
        // The picture is drawn without trouble, also for an empty period.
        QVERIFY(!screen.view->grab().isNull());
    }

    void periodButtonsAndDayMarks_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("marks");
        QTest::addColumn<int>("stride");

        QTest::newRow("7 days: a mark a day") << 7 << 7 << 1;
        // Marks fall on days 0, 6 and 12 of the period, hence three of them. The last is 28
        // February and not the last day, because the steps are counted from the first.
        QTest::newRow("14 days: every sixth day") << 14 << 3 << 6;
        // Days 0, 6, 12, 18 and 24 make five marks; a sixth would fall on day 30, just past the
        // end.
        QTest::newRow("30 days: every sixth day") << 30 << 5 << 6;
    }

    void periodButtonsAndDayMarks()
    {
        QFETCH(int, range);
        QFETCH(int, marks);
        QFETCH(int, stride);
        Screen screen(shopState());
        screen.choose(range);
        // Goes through all the periods on offer, so it also catches a previous button that stayed
        // pressed.
        for (const int days : StatsView::kRanges)
            QCOMPARE(screen.view->periodButton(days)->isChecked(), days == range);
        const QList<QDate> days = screen.view->chartCard()->chart()->xMarkDays();
        QCOMPARE(days.size(), marks);
        // The period includes today, hence 1 − range: seven days start on 23 February.
        QCOMPARE(days.constFirst(), QDate(2026, 3, 1).addDays(1 - range));
        // Between n marks there are n − 1 steps. For 14 days that is 6 × 2 = 12 days from the
        // first mark to the last.
        QCOMPARE(days.constFirst().daysTo(days.constLast()), qint64(stride * (marks - 1)));
    }

    void periodStartsAtThirtyOnEveryVisit()
    {
        Screen screen(shopState());
        QCOMPARE(screen.view->range(), 30);
        QVERIFY(screen.view->periodButton(30)->isChecked());
        screen.choose(7);
        // A new view on the same store stands for coming back to the screen. Had the period been
        // kept in the store, it would still be 7 here.
        screen.view = std::make_unique<StatsView>(screen.store);
        QCOMPARE(screen.view->range(), 30);
        QCOMPARE(screen.view->revenueCard()->title(), QStringLiteral("Выручка за 30 дней"));
    }

    void periodFromTheKeyboard()
    {
        Screen screen(shopState());
        QAbstractButton* seven = screen.view->periodButton(7);
        QCOMPARE(seven->text(), QStringLiteral("7 дн"));
        QVERIFY(!seven->accessibleName().isEmpty());
        // The focus is set first because the arrow key later has to move it from this button to
        // the next one.
        seven->setFocus(Qt::TabFocusReason);
        QTest::keyClick(seven, Qt::Key_Space);
        QCOMPARE(screen.view->range(), 7);
        // Like any group of radio buttons: the arrow keys move to the next period and choose it.
        QTest::keyClick(seven, Qt::Key_Right);
        // The arrow key has to change three things together: the chosen period, the focus and the
        // pressed button. If the focus stayed behind, the next arrow key would start from the
        // wrong place.
        QCOMPARE(screen.view->range(), 14);
        QVERIFY(screen.view->periodButton(14)->hasFocus());
        QVERIFY(screen.view->periodButton(14)->isChecked());
    }

    void headerAndCards()
    {
        Screen screen(shopState());
        QCOMPARE(screen.view->header()->title(), QStringLiteral("Аналитика"));
        QCOMPARE(screen.view->header()->subtitle(), QStringLiteral("Выручка, продажи и эффективность лотов"));
        // Two orders of 1 000 ₽; two lots viewed 100 times each.
        QCOMPARE(screen.view->averageCard()->value(), QStringLiteral("1 000 ₽"));
        QCOMPARE(screen.view->averageCard()->hint().value_or(QString()), QStringLiteral("2 сделки без возвратов"));
        // Two orders for 200 views give 1.0%. The sold counters of the lots, 12 and 3, do not
        // enter here; they would give 7.5%.
        QCOMPARE(screen.view->conversionCard()->value(), QStringLiteral("1.0%"));
        QCOMPARE(screen.view->dealsCard()->trend(), std::nullopt);
        StatsBalanceCard* balance = screen.view->balanceCard();
        QCOMPARE(balance->balanceText(), QStringLiteral("12 451 ₽"));
        QCOMPARE(balance->frozenText(), QStringLiteral("Заморожено: 1 500 ₽"));
        QCOMPARE(balance->ratingText(), QStringLiteral("4.90 · 120 отзывов"));
    }

    void statusSplit_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("counts");  // Завершён, Выдан, Оплачен, Возврат, Спор
        // The entries of both lists follow the card's rows from top to bottom, and statusSplit()
        // reads them by row number. Changing the order of the rows on the card means changing it
        // here too.
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("total");

        QTest::newRow("no orders: zero shares, not a division by zero")
            << QStringList{} << QStringList{"0", "0", "0", "0", "0"} << QStringList{"0%", "0%", "0%", "0%", "0%"}
            << "0";
        QTest::newRow("one completed order") << QStringList{"completed"} << QStringList{"1", "0", "0", "0", "0"}
                                             << QStringList{"100%", "0%", "0%", "0%", "0%"} << "1";
        // Seven orders: 1 of 7 is 14.3% and shows as 14%, 2 of 7 is 28.6% and shows as 29%. The
        // shares are taken from all seven, so the five rows add up to 85% and the unknown status
        // accounts for the gap.
        QTest::newRow("every status, and one unknown counted only in the total")
            << QStringList{"completed", "delivered", "paid", "paid", "refunded", "dispute", "lost"}
            << QStringList{"1", "1", "2", "1", "1"} << QStringList{"14%", "14%", "29%", "14%", "14%"} << "7";
    }

    void statusSplit()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, shares);
        QFETCH(QString, total);
        AppState state = shopState();
        // The orders of the shop state have to go first, or they would be counted along with those
        // of the row. The new ones take their position as id, which keeps the ids distinct.
        state.orders.clear();
        for (const QString& status : statuses)
            state.orders.append(order(QString::number(state.orders.size()), status));
        Screen screen(state);
        StatsStatusCard* card = screen.view->statusCard();
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(card->countText(row), counts.at(row));
            QCOMPARE(card->shareText(row), shares.at(row));
        }
        QCOMPARE(card->totalText(), total);
    }

    void topLots_data()
    {
        QTest::addColumn<QList<qint64>>("sold");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<qreal>>("shares");  // of the bar's width; 0 means the 4-point stub

        // The three lots with 9 sales keep their stored order, then come 7, 5 and 3. L3 with 1
        // sale and L5 with none fall outside the six. The bars are measured against the best
        // seller, so 7 sales fill 7/9 of the width.
        QTest::newRow("more than six, ties in stored order")
            << QList<qint64>{5, 9, 9, 1, 7, 0, 9, 3} << QStringList{"L1", "L2", "L6", "L4", "L0", "L7"}
            << QList<qreal>{1, 1, 1, 7.0 / 9, 5.0 / 9, 3.0 / 9};
        // Here the best seller has 0 sales, so a share cannot be worked out by dividing by it.
        QTest::newRow("all unsold: every bar is the stub")
            << QList<qint64>{0, 0, 0} << QStringList{"L0", "L1", "L2"} << QList<qreal>{0, 0, 0};
        // A thousandth of the width would be less than a point for a bar under 1000 points wide
        // and hardly visible, so the stub takes its place.
        QTest::newRow("a tiny seller still shows a stub")
            << QList<qint64>{1000, 1} << QStringList{"L0", "L1"} << QList<qreal>{1, 0};
        QTest::newRow("no lots") << QList<qint64>{} << QStringList{} << QList<qreal>{};
    }

    void topLots()
    {
        QFETCH(QList<qint64>, sold);
        QFETCH(QStringList, expected);
        QFETCH(QList<qreal>, shares);
        AppState state = shopState();
        state.lots.clear();
        // Titles carry the stored position, so the expected lists can name the lots and show how
        // ties were ordered.
        for (int i = 0; i < sold.size(); ++i)
            state.lots.append(lot(QStringLiteral("L") + QString::number(i), sold.at(i)));
        Screen screen(state);
        StatsTopLotsCard* card = screen.view->topLotsCard();
        QStringList shown;
        for (const Lot& l : card->shown())
            shown.append(l.title);
        QCOMPARE(shown, expected);
        const QList<StatsSalesBar*> bars = card->bars();
        QCOMPARE(bars.size(), expected.size());
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const qreal full = bars.at(i)->width();
            // Makes sure the layout has given the bar a real width. On a very narrow bar the stub
            // could hardly be told from a proportional fill.
            QVERIFY(full > 100);
            // A share of 0 in the table stands for the fixed stub; other values are multiplied by
            // the measured width, so the test does not depend on the card's size.
            const qreal want = shares.at(i) == 0 ? 4.0 : full * shares.at(i);
            QVERIFY2(
                qAbs(bars.at(i)->fillWidth() - want) < 0.01,
                qPrintable(QStringLiteral("bar %1: %2 instead of %3").arg(i).arg(bars.at(i)->fillWidth()).arg(want)));
        }
    }

    void latestEvents_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("rows");

        QTest::newRow("empty log: an empty card") << 0 << 0;
        QTest::newRow("fewer than four") << 2 << 2;
        QTest::newRow("more than four: the newest four") << 6 << 4;
    }

    void latestEvents()
    {
        QFETCH(int, entries);
        QFETCH(int, rows);
        AppState state = shopState();
        state.autoLog.clear();
        // Entries are added newest first, ten minutes apart: event 0 lies ten minutes before kNow
        // and event 5 an hour. The card has to take the first ones and keep their order.
        for (int i = 0; i < entries; ++i)
            state.autoLog.append({kNow.addSecs(-600 * (i + 1)).toString(Qt::ISODate),
                                  i % 2 ? QStringLiteral("error") : QStringLiteral("raise"),
                                  QStringLiteral("event ") + QString::number(i)});
        Screen screen(state);
        StatsActivityCard* card = screen.view->activityCard();
        QCOMPARE(card->rowCount(), rows);
        for (int i = 0; i < rows; ++i)
            QCOMPARE(card->shown().at(i).text, QStringLiteral("event ") + QString::number(i));
    }

    void withdrawLeadsToTheMarketplacesBalancePage_data()
    {
        QTest::addColumn<QString>("mode");
        // The demo has no money to withdraw, so no button that only says so.
        QTest::newRow("demo") << "demo";
        QTest::newRow("marketplace data") << "live";
    }
    void withdrawLeadsToTheMarketplacesBalancePage()
    {
        QFETCH(QString, mode);
        AppState state = shopState();
        state.mode = mode;
        Screen screen(state);
        StyledButton* withdraw = screen.view->balanceCard()->withdrawButton();
        QCOMPARE(withdraw->isVisibleTo(screen.view.get()), mode == u"live");
        // In the demo the hidden button is the whole expectation. There is nothing to click, so
        // the row ends here.
        if (mode != u"live")
            return;
        // Created before the click, so that the page request is recorded and no browser opens.
        UrlCatcher catcher(QStringLiteral("https"));
        QTest::mouseClick(withdraw, Qt::LeftButton);
        QCOMPARE(catcher.opened,
                 QList<QUrl>{QUrl(screen.store.marketplaceOrigin() + QStringLiteral("/account/balance"))});
        QCOMPARE(screen.store.toast(), std::optional<QString>(QStringLiteral(
                                           "Страница баланса FunPay, где выводятся средства — открыта в браузере")));
        // Opening the page is all that happens: the balance and everything else in the state stay
        // as they were until the marketplace reports a change.
        QCOMPARE(screen.store.state(), state);
    }

    void aLabelShowsOneFigureOnEveryScreen()
    {
        // The shipped demo data, as the seller first sees it: the lots screen and this one name the
        // same figures, and show the same values.
        const std::optional<QByteArray> shipped = DemoLoader::data();
        // Stops here if the demo data cannot be loaded, before the optional is dereferenced.
        QVERIFY(shipped);
        Screen screen(*AppState::decode(*shipped));
        // Both views read the same store at the same time, so a difference can come only from how
        // each one works out or formats a figure.
        LotsView lots(screen.store);
        lots.resize(1200, 900);
        lots.show();
        QCOMPARE(screen.view->revenueCard()->title(), lots.overview()->revenueCard()->title());
        QCOMPARE(screen.view->revenueCard()->value(), lots.overview()->revenueCard()->value());
        QCOMPARE(screen.view->averageCard()->value(), lots.overview()->averageCard()->value());
        QCOMPARE(screen.view->averageCard()->hint(), lots.overview()->averageCard()->hint());
        QCOMPARE(screen.view->conversionCard()->value(), lots.overview()->conversionCard()->value());
    }

    void liveDataIsCountedFromTheOrders()
    {
        AppState state = shopState();
        state.mode = QStringLiteral("live");
        state.stats.series = dailySeries(30);  // a stale copy: the orders themselves count
        // Marks the counters as unknown although the lots still hold numbers. The screen has to
        // show a dash and not use them.
        for (Lot& lot : state.lots)
            lot.soldUnknown = lot.viewsUnknown = true;
        Screen screen(state);
        // Two orders at 1000 less a fee of 100 make 1 800. The series would have given 46 500, so
        // the two sources cannot be confused.
        QCOMPARE(screen.view->revenueCard()->value(), QStringLiteral("1 800 ₽"));
        QCOMPARE(screen.view->dealsCard()->value(), QStringLiteral("2"));
        QCOMPARE(screen.view->conversionCard()->value(), QStringLiteral("—"));
        QCOMPARE(screen.view->topLotsCard()->findChild<TextLabel*>(QStringLiteral("statsLotSold"))->text(),
                 QStringLiteral("—"));
        // A refund made here counts at once.
        screen.store.updateOrder(QStringLiteral("o1"), QStringLiteral("refunded"));
        // The refunded order drops out and leaves the 900 of the other one. The card is read right
        // after the update, without turning the event loop.
        QCOMPARE(screen.view->revenueCard()->value(), QStringLiteral("900 ₽"));
    }

    void followsTheStore()
    {
        Screen screen(shopState());
        screen.choose(7);
        // Differs from the first state in each of the figures checked below, so a card that did
        // not update would show its old value.
        AppState next = shopState();
        next.stats.series = dailySeries(3);
        next.lots = {lot("Новый", 1)};
        next.orders = {order("x", "refunded")};
        next.account.balance = 10;
        next.autoLog = {{kNow.toString(Qt::ISODate), QStringLiteral("raise"), QStringLiteral("Поднято")}};
        screen.store.replaceState(next);
        QCOMPARE(screen.view->range(), 7);  // the period is the screen's, not the store's
        // The new series has three days, 100 + 200 + 300, all within the seven chosen.
        QCOMPARE(screen.view->revenueCard()->value(), QStringLiteral("600 ₽"));
        QCOMPARE(screen.view->chartCard()->chart()->points().size(), 3);
        QCOMPARE(screen.view->topLotsCard()->shown().size(), 1);
        // Row 3 is the refunded one, in the order given for statusSplit_data().
        QCOMPARE(screen.view->statusCard()->countText(3), QStringLiteral("1"));
        QCOMPARE(screen.view->balanceCard()->balanceText(), QStringLiteral("10 ₽"));
        QCOMPARE(screen.view->activityCard()->rowCount(), 1);
    }

    void unreadableDayIsPlacedNow()
    {
        AppState state = shopState();
        // The day is a word and not a date, so it cannot be read as one.
        state.stats.series = {{QStringLiteral("вчера"), 500, 1, 0}};
        Screen screen(state);
        const QList<RevenueChart::Point>& points = screen.view->chartCard()->chart()->points();
        QCOMPARE(points.size(), 1);
        // The point keeps its place in the chart at the clock's current time and is not dropped,
        // so its revenue stays visible. The drawing after it has to cope with a single point.
        QCOMPARE(points.constFirst().at, kNow);
        QVERIFY(!screen.view->grab().isNull());
    }
};

// Brings its own main(), as the settings test does, so the two have to be built as separate
// programs.
QTEST_MAIN(TestStatsView)
#include "TestStatsView.moc"
