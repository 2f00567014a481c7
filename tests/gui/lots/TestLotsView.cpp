// The lots screen on real widgets: counts and figures, the row controls and what they ask of the
// store, the row menu, group cards, and the price editor surviving store changes.

#include "AccessibleTree.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"
#include "StoreTestLive.h"
#include "UrlCatcher.h"

#include "model/Fmt.h"
#include "screens/lots/BulkPriceBar.h"
#include "screens/lots/LotGroupCard.h"
#include "screens/lots/LotPriceField.h"
#include "screens/lots/LotRow.h"
#include "screens/lots/LotsList.h"
#include "screens/lots/LotsModel.h"
#include "screens/lots/LotsOverview.h"
#include "screens/lots/LotsView.h"
#include "store/PriceInput.h"
#include "theme/ScreenHeader.h"
#include "theme/StatCard.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <memory>

using namespace std::chrono_literals;

// Lets a LotPart travel through QVariant, which the test table of stepper_data needs for its
// "part" column. The macro has to stand outside any namespace and before the first use of the type
// in a column.
Q_DECLARE_METATYPE(LotPart)

namespace {

// All expected ages are counted from this moment. A lot raised at 09:00 on the same day reads as 3
// hours, one created at 12:00 on 26 February as 3 days. Moving it means working out those texts,
// and the 30-day revenue, again.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Views, sold count and both times are the same for each lot, so a test sets only what it is
// about. Sums are then easy to check: six lots with 100 views each give 600.
Lot makeLot(const QString& id, const QString& game, const QString& title, double price, qint64 amount, bool active,
            bool autoDelivery = false)
{
    Lot lot;
    lot.id = id;
    lot.node = QStringLiteral("81");
    lot.game = game;
    lot.title = title;
    lot.price = price;
    lot.amount = amount;
    lot.active = active;
    lot.autoDelivery = autoDelivery;
    lot.views = 100;
    lot.raisedAt = QStringLiteral("2026-03-01T09:00:00Z");
    lot.createdAt = QStringLiteral("2026-02-26T12:00:00Z");
    lot.sold = 7;
    return lot;
}

// The fee is a tenth of the price, so 1000 brings 900 net. Every order was made the day before
// kNow, well within the 30 days that the revenue card covers, and points to lot "a".
Order makeOrder(const QString& id, double price, const QString& status)
{
    Order order;
    order.id = id;
    order.lotId = QStringLiteral("a");
    order.game = QStringLiteral("Dota 2");
    order.title = QStringLiteral("Аркана");
    order.price = price;
    order.fee = price / 10;
    order.buyer = QStringLiteral("buyer");
    order.status = status;
    order.createdAt = QStringLiteral("2026-02-28T10:00:00Z");
    return order;
}

// Three games: one mixed, one with a single lot, one with every lot switched off.
AppState shopState()
{
    // The figures many tests expect come from this list: three lots are on (a, c, d) and two have
    // auto-delivery (a, f). Lot "b" has an amount of 0 and "c" of -2, which are the edge cases for
    // the stepper. The games are deliberately not in alphabetical order here, so the sorting of
    // the screen can be seen.
    AppState state = AppState::empty();
    state.lots = {
        makeLot("a", "Dota 2", "Аркана", 1000, 5, true, true),
        makeLot("b", "Dota 2", "Бессмертный сундук", 200, 0, false),
        makeLot("c", "Dota 2", "Ваучер", 95, -2, true),
        makeLot("d", "CS2", "Нож", 4500, 1, true),
        makeLot("e", "Genshin Impact", "Аккаунт", 3000, 1, false),
        makeLot("f", "Genshin Impact", "Кристаллы", 500, 3, false, true),
    };
    // The one refunded order tells the figures apart: revenue and mean check leave it out, the
    // conversion counts it.
    state.orders = {makeOrder("o1", 1000, "completed"), makeOrder("o2", 500, "refunded"), makeOrder("o3", 300, "paid")};
    // The demo's stored history, made from these orders as of the tests' "now".
    const ManualClock at(kNow);
    state.stats.series = AppStore::series(state.orders);
    return state;
}

// The screen on a store connected to the fake marketplace.
struct LiveScreen {
    // The view is shown before any connection is made, so the tests see how an open screen takes
    // the change to live data. `live` is declared before `view` because the view is given its
    // store.
    LiveScreen() : view(live.store)
    {
        view.resize(1200, 900);
        view.show();
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    StoreTestLive live;
    LotsView view;
};

// A store and its screen, shown offscreen, at a fixed virtual time.
struct Screen {
    // The state is taken by value, so a caller can change its own copy afterwards and use it for a
    // second screen or for a later replaceState().
    explicit Screen(AppState state, QSize size = QSize(1200, 900)) : store(std::move(state))
    {
        view = std::make_unique<LotsView>(store);
        view->resize(size);
        view->show();
        QApplication::setActiveWindow(view.get());
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    LotsList* list() const { return view->list(); }
    LotsModel* model() const { return view->model(); }

    // Looks for the header row of a game and gives -1 if there is none. Rows shift when lots come
    // and go, so callers ask again and do not keep the number over a change of the list.
    int rowOfGame(const QString& game) const
    {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->entry(row).kind == LotsModel::Kind::GroupHeader && model()->entry(row).game == game)
                return row;
        return -1;
    }

    // Searches the store's current state on each call, so a check after a click sees the new
    // value. The result refers into that state and should be read at once and not kept over a
    // change. An unknown id ends the whole run, as it can only be a mistake in the test.
    const Lot& lot(const QString& id) const
    {
        for (const Lot& l : store.state().lots)
            if (l.id == id)
                return l;
        qFatal("no lot %s", qPrintable(id));
    }

    // The controls are painted by the list and are not widgets, so a click has to be aimed at the
    // rectangle the list reports. Scrolling comes first, because it moves the row and thereby the
    // rectangle.
    void clickRow(int row, LotPart part)
    {
        list()->scrollTo(model()->index(row));
        const QRect rect = list()->partRect(row, part);
        QVERIFY2(rect.isValid(), "the row has no such control");
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void click(const QString& lotId, LotPart part) { clickRow(model()->rowOf(lotId), part); }

    // Clicks the price as a user would and returns the field that the list then places on that
    // row, or null if none opened. The row is looked up again after the click.
    LotPriceField* openPriceEditor(const QString& lotId)
    {
        click(lotId, LotPart::Price);
        return qobject_cast<LotPriceField*>(list()->indexWidget(model()->index(model()->rowOf(lotId))));
    }

    // Opens the row menu with a real click and leaves it open, so that the returned action can
    // still be triggered. Gives null both when no menu opened and when no item has exactly this
    // text.
    QAction* menuItem(const QString& lotId, const QString& text)
    {
        click(lotId, LotPart::Menu);
        QMenu* menu = list()->rowMenu();
        if (menu == nullptr)
            return nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Separators are listed as a dash, so an expected list also fixes where they stand. The menu
    // is closed again, as nothing in it is needed afterwards.
    QStringList menuTexts(const QString& lotId)
    {
        click(lotId, LotPart::Menu);
        QStringList texts;
        if (QMenu* menu = list()->rowMenu()) {
            for (QAction* action : menu->actions())
                texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
            menu->close();
        }
        return texts;
    }

    // The clock comes first and so is destroyed last: the store and the view live entirely in
    // virtual time. The view is declared after the store it refers to and is destroyed before it.
    ManualClock clock{kNow};
    TemporaryDataHome home;
    StoreTestHarness store;
    std::unique_ptr<LotsView> view;
};

// Types `text` key by key, as a keyboard would (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text)
{
    // The field takes the character from the event's text; the key code only has to be one that
    // has no other meaning to it. A space gets its true code, everything else is sent as the A
    // key.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, ch == u' ' ? Qt::Key_Space : Qt::Key_A, QString(ch), Qt::NoModifier);
}

// A missing toast is compared as an empty text, so it fails with a readable difference. Text, icon
// and tint are checked together because each store action chooses all three.
void compareToast(const AppStore& store, const QString& text, const QString& icon, const QString& tint)
{
    QCOMPARE(store.toast().value_or(QString()), text);
    QCOMPARE(store.toastIcon(), icon);
    QCOMPARE(store.toastTint(), tint);
}

}  // namespace

// Each test shows the real screen on a fresh store, works it with mouse, keyboard or accessibility
// actions, and then checks the store as well as what the screen shows. Most use Screen with fixed
// lots and a clock that moves only when told to; the two live tests use LiveScreen, where changes
// must also arrive at the fake marketplace.
class TestLotsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- header, figures and the empty shop ----------------------------------------------------

    void headerCounts_data()
    {
        QTest::addColumn<int>("lots");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("automatic");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("no lots") << 0 << 0 << 0 << "0 лотов · 0 активны · 0 с автовыдачей";
        QTest::newRow("twelve") << 12 << 9 << 4 << "12 лотов · 9 активны · 4 с автовыдачей";
        // A lot that is switched off still counts among those with auto-delivery. The two figures
        // are independent.
        QTest::newRow("one off") << 1 << 0 << 1 << "1 лот · 0 активны · 1 с автовыдачей";
        QTest::newRow("four") << 4 << 3 << 0 << "4 лота · 3 активны · 0 с автовыдачей";
        // 21 takes the singular "лот", as Russian goes by the last digit here, while 12 takes
        // "лотов". The word "активны" stays the same for every number.
        QTest::newRow("twenty-one") << 21 << 3 << 0 << "21 лот · 3 активны · 0 с автовыдачей";
    }
    // The first `active` lots are switched on and the first `automatic` ones marked, so the two
    // groups overlap: with 12, 9 and 4 the first four lots are both. The games alternate to show
    // that the header counts over all groups.
    void headerCounts()
    {
        QFETCH(int, lots);
        QFETCH(int, active);
        QFETCH(int, automatic);
        QFETCH(QString, subtitle);
        AppState state = AppState::empty();
        for (int i = 0; i < lots; ++i)
            state.lots.append(makeLot(QString::number(i), i % 2 ? "CS2" : "Dota 2", QString::number(i), 10, 1,
                                      i < active, i < automatic));
        Screen screen(state);
        QCOMPARE(screen.view->overview()->header()->subtitle(), subtitle);
        QCOMPARE(screen.view->overview()->header()->title(), QStringLiteral("Мои лоты"));
    }

    // Lot "b" is one of the switched-off lots, so turning it on moves the total from 3 to 4 and
    // the count of its own game from 2 to 3. The header and the group's row get their figures in
    // different ways, so both are checked.
    void countsFollowTheStore()
    {
        Screen screen(shopState());
        QCOMPARE(screen.view->overview()->header()->subtitle(),
                 QStringLiteral("6 лотов · 3 активны · 2 с автовыдачей"));
        screen.click("b", LotPart::Toggle);
        QCOMPARE(screen.view->overview()->header()->subtitle(),
                 QStringLiteral("6 лотов · 4 активны · 2 с автовыдачей"));
        const int header = screen.rowOfGame("Dota 2");
        QCOMPARE(screen.model()->index(header).data(LotsModel::ActiveCountRole).toInt(), 3);
    }

    void statCards()
    {
        Screen screen(shopState());
        LotsOverview* overview = screen.view->overview();
        // Net revenue of the last 30 days without refunds: 900 + 270; mean check 650 over the two
        // orders that were not refunded, and the hint counts those two.
        QCOMPARE(overview->revenueCard()->value(), QStringLiteral("1 170 ₽"));
        QCOMPARE(overview->averageCard()->value(), QStringLiteral("650 ₽"));
        QCOMPARE(overview->averageCard()->hint().value_or(QString()), QStringLiteral("2 сделки без возвратов"));
        QCOMPARE(overview->viewsCard()->value(), QStringLiteral("600"));
        QCOMPARE(overview->viewsCard()->hint().value_or(QString()), QStringLiteral("по всем лотам"));
        // Three orders on 600 views give 0.5%. The refunded order counts here: with the two others
        // alone the card would show 0.3%.
        QCOMPARE(overview->conversionCard()->value(), QStringLiteral("0.5%"));
        QCOMPARE(overview->conversionCard()->hint().value_or(QString()), QStringLiteral("просмотры → сделки"));
        // No card may show a trend, as a comparison with an earlier period is not among the
        // figures of this screen.
        for (StatCard* card :
             {overview->revenueCard(), overview->averageCard(), overview->viewsCard(), overview->conversionCard()})
            QVERIFY(!card->trend().has_value());
    }

    void conversionHasOneDecimal_data()
    {
        QTest::addColumn<qint64>("views");
        QTest::addColumn<int>("orders");
        QTest::addColumn<QString>("shown");
        // With no views there is nothing to divide by, and the card must show zero even though
        // there are orders.
        QTest::newRow("no views") << qint64(0) << 3 << "0.0%";
        QTest::newRow("a third") << qint64(3) << 1 << "33.3%";
        QTest::newRow("whole") << qint64(8) << 2 << "25.0%";
        QTest::newRow("more orders than views") << qint64(1) << 2 << "200.0%";
        // 7 orders on 12345 views are 0.0567%, which rounds up to 0.1 at one decimal.
        QTest::newRow("thousands of views") << qint64(12345) << 7 << "0.1%";
    }
    // A single lot carries all the views, so the quotient in the table is exactly what the card is
    // given. The views card is checked against Fmt::integer, which keeps the digit grouping the
    // same as elsewhere.
    void conversionHasOneDecimal()
    {
        QFETCH(qint64, views);
        QFETCH(int, orders);
        QFETCH(QString, shown);
        AppState state = AppState::empty();
        Lot lot = makeLot("a", "Dota 2", "Аркана", 10, 1, true);
        lot.views = views;
        state.lots = {lot};
        for (int i = 0; i < orders; ++i)
            state.orders.append(makeOrder(QString::number(i), 100, "completed"));
        Screen screen(state);
        QCOMPARE(screen.view->overview()->conversionCard()->value(), shown);
        QCOMPARE(screen.view->overview()->viewsCard()->value(), Fmt::integer(views));
    }

    // The one remaining row is the overview, which sits in the list as row 0. It stays in an empty
    // shop, so the figures and the bulk price bar can still be seen.
    void emptyShopShowsFiguresButNoCards()
    {
        Screen screen(AppState::empty());
        QCOMPARE(screen.model()->rowCount(), 1);
        QVERIFY(screen.view->overview()->bulkBar()->isVisible());
        QVERIFY(screen.view->overview()->conversionCard()->isVisible());
        QCOMPARE(screen.view->overview()->conversionCard()->value(), QStringLiteral("0.0%"));
        QCOMPARE(screen.view->overview()->revenueCard()->value(), QStringLiteral("0 ₽"));
    }

    void headerButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tint");
        QTest::newRow("raise all") << "lotsRaiseAll"
                                   << "Поднято лотов: 3"
                                   << "arrow.up.circle.fill"
                                   << "green";
    }
    // Only the three active lots are raised, out of six. The button is found by its object name,
    // which therefore has to stay as it is, also for the tests of the tab order.
    void headerButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, toast);
        QFETCH(QString, icon);
        QFETCH(QString, tint);
        Screen screen(shopState());
        auto* target = screen.view->findChild<StyledButton*>(button);
        QVERIFY(target != nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        compareToast(screen.store, toast, icon, tint);
        // Buttons that only promised a later version are gone.
        QCOMPARE(screen.view->overview()->header()->findChildren<StyledButton*>().size(), 1);
    }

    void bulkButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("activePrice");
        QTest::addColumn<QString>("toast");
        QTest::newRow("-10") << 0 << "\u221210%" << 900.0 << "Цены активных лотов изменены на \u221210%";
        QTest::newRow("-5") << 1 << "\u22125%" << 950.0 << "Цены активных лотов изменены на \u22125%";
        // The toast names a rise without a plus sign, although the label on the button has one.
        // Falls carry the true minus sign U+2212 in both places, not a hyphen.
        QTest::newRow("+5") << 2 << "+5%" << 1050.0 << "Цены активных лотов изменены на 5%";
        QTest::newRow("+10") << 3 << "+10%" << 1100.0 << "Цены активных лотов изменены на 10%";
    }
    // Lot "a" is active and costs 1000, so each percentage can be read off its new price: 5% down
    // gives 950, 10% up gives 1100. The button number is its place in the bar from left to right.
    void bulkButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, label);
        QFETCH(double, activePrice);
        QFETCH(QString, toast);
        Screen screen(shopState());
        StyledButton* target = screen.view->overview()->bulkBar()->button(button);
        QCOMPARE(target->text(), label);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(screen.lot("a").price, activePrice);
        QCOMPARE(screen.lot("b").price, 200.0);  // switched off: untouched
        compareToast(screen.store, toast, "percent", "amber");
    }

    // --- row controls --------------------------------------------------------------------------

    void switchTogglesTheLot_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("activeAfter");
        QTest::addColumn<QString>("toast");
        QTest::newRow("off") << "a" << false << "Аркана: выключен";
        QTest::newRow("on") << "e" << true << "Аккаунт: включён";
    }
    // Each row starts from the opposite state, one lot on and one off. The model's entry is
    // checked beside the store, because the row is painted from the model. The second click looks
    // up the row and the rectangle again, so it also shows that the switch still answers after the
    // change.
    void switchTogglesTheLot()
    {
        QFETCH(QString, id);
        QFETCH(bool, activeAfter);
        QFETCH(QString, toast);
        Screen screen(shopState());
        screen.click(id, LotPart::Toggle);
        QCOMPARE(screen.lot(id).active, activeAfter);
        QCOMPARE(screen.store.toast().value_or(QString()), toast);
        // The row shows the new value at once, and a second click switches it back.
        QCOMPARE(screen.model()->entry(screen.model()->rowOf(id)).lot.active, activeAfter);
        screen.click(id, LotPart::Toggle);
        QCOMPARE(screen.lot(id).active, !activeAfter);
    }

    void stepper_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<LotPart>("part");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("minus") << "a" << LotPart::Minus << qint64(4) << qint64(4);
        QTest::newRow("plus") << "a" << LotPart::Plus << qint64(6) << qint64(6);
        // The list asks for 0 - 1 = -1 without checking it, and the store turns that into 0. The
        // limit is kept in the store alone.
        QTest::newRow("minus at zero asks for -1") << "b" << LotPart::Minus << qint64(-1) << qint64(0);
        QTest::newRow("plus at zero") << "b" << LotPart::Plus << qint64(1) << qint64(1);
        // Lot "c" starts at -2, so one step asks for -1, and the store lifts that to 0.
        QTest::newRow("plus from a negative amount") << "c" << LotPart::Plus << qint64(-1) << qint64(0);
    }
    // The signal shows what the list asked for and the lot shows what the store made of it, so a
    // wrong result can be traced to one side. One click must give exactly one signal.
    void stepper()
    {
        QFETCH(QString, id);
        QFETCH(LotPart, part);
        QFETCH(qint64, asked);
        QFETCH(qint64, stored);
        Screen screen(shopState());
        QSignalSpy stepped(screen.list(), &LotsList::amountStepped);
        screen.click(id, part);
        QCOMPARE(stepped.size(), 1);
        QCOMPARE(stepped.at(0).at(0).toString(), id);
        QCOMPARE(stepped.at(0).at(1).toLongLong(), asked);
        QCOMPARE(screen.lot(id).amount, stored);
    }

    // The second press of a quick pair arrives as a double-click event, not as a press. A list
    // that listened to presses alone would drop it and stop at 6; both clicks must count, from 5
    // to 7.
    void doubleClickStepsTwice()
    {
        Screen screen(shopState());
        const int row = screen.model()->rowOf("a");
        const QPoint plus = screen.list()->partRect(row, LotPart::Plus).center();
        // What a real double click delivers: press, release, double click, release.
        QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, plus);
        QTest::mouseDClick(screen.list()->viewport(), Qt::LeftButton, {}, plus);
        QTest::mouseRelease(screen.list()->viewport(), Qt::LeftButton, {}, plus);
        QCOMPARE(screen.lot("a").amount, 7);
    }

    // A control acts on release, and only if the release falls on the part that was pressed. Here
    // the press is on the switch and the release on plus, so neither may act, and the pressed mark
    // must be cleared as well, or the switch would go on looking pressed.
    void pressAndLeaveDoesNothing()
    {
        Screen screen(shopState());
        const int row = screen.model()->rowOf("a");
        QWidget* viewport = screen.list()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, screen.list()->partRect(row, LotPart::Toggle).center());
        QCOMPARE(screen.list()->pressedPart(), LotPart::Toggle);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, screen.list()->partRect(row, LotPart::Plus).center());
        QVERIFY(screen.lot("a").active);
        QCOMPARE(screen.lot("a").amount, 5);
        QCOMPARE(screen.list()->pressedPart(), LotPart::None);
    }

    void priceCommit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("commit");  // Return, focus leaves, Escape
        QTest::addColumn<double>("price");
        QTest::newRow("whole number") << "1499" << int(Qt::Key_Return) << 1499.0;
        // The store rounds halves away from zero: the screen must hand over 2.5 itself.
        QTest::newRow("half goes to the store unrounded") << "2.5" << int(Qt::Key_Return) << 3.0;
        QTest::newRow("decimal comma") << "2,5" << int(Qt::Key_Return) << 3.0;
        QTest::newRow("grouped with a space") << "1 200" << int(Qt::Key_Return) << 1200.0;
        QTest::newRow("grouped with a no-break space") << "1\u00a0200" << int(Qt::Key_Return) << 1200.0;
        QTest::newRow("the most that is allowed") << "1000000" << int(Qt::Key_Return) << 1000000.0;
        QTest::newRow("enter key") << "750" << int(Qt::Key_Enter) << 750.0;
        // The key code stands only for "the focus goes elsewhere". The test moves the focus to the
        // list itself and sends no Tab.
        QTest::newRow("focus leaves") << "250" << int(Qt::Key_Tab) << 250.0;
        // Lot "a" costs 1000 in the shop used here, so 1000 as the result means that nothing was
        // saved.
        QTest::newRow("escape cancels") << "250" << int(Qt::Key_Escape) << 1000.0;
        // Leaving the field with a refused value saves nothing and closes the editor.
        QTest::newRow("focus leaves a refused value") << "0" << int(Qt::Key_Tab) << 1000.0;
    }
    // The field opens with the formatted price fully selected, so typing would replace it at once.
    // It is emptied all the same, to start each row from the same point. Every way of leaving ends
    // with the editor gone from the row, whether or not a price was saved.
    void priceCommit()
    {
        QFETCH(QString, typed);
        QFETCH(int, commit);
        QFETCH(double, price);
        Screen screen(shopState());
        LotPriceField* field = screen.openPriceEditor("a");
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), LotPriceField::format(1000));
        QCOMPARE(field->selectedText(), field->text());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, typed);
        if (commit == Qt::Key_Tab)
            screen.list()->setFocus(Qt::OtherFocusReason);
        else
            QTest::keyClick(field, Qt::Key(commit));
        // The editor commits and closes once the event loop runs.
        QTRY_VERIFY(screen.list()->indexWidget(screen.model()->index(screen.model()->rowOf("a"))) == nullptr);
        QCOMPARE(screen.lot("a").price, price);
    }

    // A typo must never list an item at a wrong price: the editor refuses, says why in red, keeps
    // the typed text, saves nothing, and Escape brings the old price back.
    void priceRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("commit");
        QTest::addColumn<QString>("problem");
        const QString notANumber = QStringLiteral("Цена должна быть числом");
        QTest::newRow("empty") << "" << int(Qt::Key_Return) << "Введите цену";
        QTest::newRow("only spaces") << "   " << int(Qt::Key_Return) << "Введите цену";
        QTest::newRow("letters") << "abc" << int(Qt::Key_Return) << notANumber;
        QTest::newRow("infinity") << "inf" << int(Qt::Key_Return) << notANumber;
        QTest::newRow("not a number, spelled") << "nan" << int(Qt::Key_Enter) << notANumber;
        QTest::newRow("two decimal marks") << "1.2.3" << int(Qt::Key_Return) << notANumber;
        QTest::newRow("zero") << "0" << int(Qt::Key_Return) << "Цена должна быть больше нуля";
        QTest::newRow("negative") << "-7" << int(Qt::Key_Return) << "Цена должна быть больше нуля";
        // One kopeck over the limit is refused; exactly 1000000 is accepted in priceCommit_data.
        // The two rows together fix the bound as inclusive.
        QTest::newRow("above a million") << "1000000,01" << int(Qt::Key_Return)
                                         << "Цена не может быть больше 1 000 000 ₽";
        QTest::newRow("three decimals") << "99,999" << int(Qt::Key_Return) << "Не больше двух знаков после запятой";
        // The comma is a decimal mark, so "1,500" has three decimals. It is refused because the
        // user may have meant 1500, and neither that nor 1.5 may be guessed.
        QTest::newRow("grouping read as decimals")
            << "1,500" << int(Qt::Key_Return) << "Не больше двух знаков после запятой";
    }
    // The spy is set up before the editor opens, so opening, the refused commit and Escape must
    // all pass without a change of state. The same problem text has to appear in the field, in its
    // visible tip and in the description that screen readers use.
    void priceRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(int, commit);
        QFETCH(QString, problem);
        Screen screen(shopState());
        QSignalSpy changed(&screen.store, &AppStore::stateChanged);
        LotPriceField* field = screen.openPriceEditor("a");
        QVERIFY(field != nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, typed);
        QTest::keyClick(field, Qt::Key(commit));
        // A commit closes the editor through the event loop. Letting the waiting events run first
        // makes the check below meaningful: a field that was about to close would be gone or
        // detached by then.
        QCoreApplication::processEvents();

        QCOMPARE(screen.list()->indexWidget(screen.model()->index(screen.model()->rowOf("a"))), field);
        QCOMPARE(field->problem(), problem);
        QVERIFY(field->problemTip() != nullptr && field->problemTip()->isVisible());
        QCOMPARE(field->accessibleDescription(), problem);
        QCOMPARE(field->text(), typed);
        QCOMPARE(changed.size(), 0);

        // Typing again takes the note away; Escape closes with the old price in place.
        QTest::keyClick(field, Qt::Key_1);
        QCOMPARE(field->problem(), QString());
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(screen.list()->findChild<LotPriceField*>() == nullptr);
        QCOMPARE(screen.lot("a").price, 1000.0);
        QCOMPARE(changed.size(), 0);
    }

    // Return with the text untouched must not count as an edit. The price would be the same either
    // way, so the test watches the change signal, which would reveal a needless write.
    void openingAndLeavingWithoutTypingSavesNothing()
    {
        Screen screen(shopState());
        QSignalSpy changed(&screen.store, &AppStore::stateChanged);
        LotPriceField* field = screen.openPriceEditor("a");
        QVERIFY(field != nullptr);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(screen.list()->findChild<LotPriceField*>() == nullptr);
        QCOMPARE(changed.size(), 0);
    }

    void editorSurvivesStoreChanges()
    {
        // The low window gives the list something to scroll, so a jump of the scroll position
        // could be noticed.
        Screen screen(shopState(), QSize(1200, 500));
        LotPriceField* field = screen.openPriceEditor("a");
        QVERIFY(field != nullptr);
        QTest::keyClicks(field, "77");
        QVERIFY(field->hasFocus());
        const int scroll = screen.list()->verticalScrollBar()->value();

        // Other lots, this very lot, and the whole shop change while the user types.
        screen.store.toggleLot("d");
        screen.store.setAmount("a", 9);
        screen.store.raiseAll();
        screen.store.bulkPrice(10);
        screen.clock.advance(1s);

        const QModelIndex index = screen.model()->index(screen.model()->rowOf("a"));
        QCOMPARE(screen.list()->indexWidget(index), field);
        QCOMPARE(field->text(), QStringLiteral("77"));
        QVERIFY(field->hasFocus());
        QCOMPARE(screen.list()->verticalScrollBar()->value(), scroll);
        QTest::keyClick(field, Qt::Key_Return);
        // The typed 77 wins over the price the bulk change set in the meantime. Only the price is
        // written: the amount stays at the 9 that arrived while the field was open.
        QTRY_COMPARE(screen.lot("a").price, 77.0);
        QCOMPARE(screen.lot("a").amount, 9);
    }

    // With its lot gone, an open editor has no row to belong to and must disappear without saving.
    // The header must follow as well: without "a" there are 5 lots, 2 of them active and 1 with
    // auto-delivery.
    void editorOfARemovedLotCloses()
    {
        Screen screen(shopState());
        QVERIFY(screen.openPriceEditor("a") != nullptr);
        QTest::keyClicks(screen.list()->indexWidget(screen.model()->index(screen.model()->rowOf("a"))), "5");
        AppState next = shopState();
        next.lots.removeFirst();
        screen.store.replaceState(next);
        QCOMPARE(screen.model()->rowOf("a"), -1);
        // Qt deletes such widgets later, from the event loop. The test never returns to the loop,
        // so it carries out the pending deletions itself before it looks for the field.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.list()->findChild<LotPriceField*>() == nullptr);
        QCOMPARE(screen.view->overview()->header()->subtitle(),
                 QStringLiteral("5 лотов · 2 активны · 1 с автовыдачей"));
    }

    void scrollPositionIsKept()
    {
        AppState state = AppState::empty();
        // The numbers in the titles are padded to three digits, so sorting by title gives the same
        // order as sorting by number. The 60 lots in four games make a list far longer than the
        // 500-point window.
        for (int i = 0; i < 60; ++i)
            state.lots.append(makeLot(QString::number(i), QStringLiteral("Game %1").arg(i % 4),
                                      QStringLiteral("Lot %1").arg(i, 3, 10, QLatin1Char('0')), 10, 1, true));
        Screen screen(state, QSize(1000, 500));
        QScrollBar* bar = screen.list()->verticalScrollBar();
        QVERIFY(bar->maximum() > 1000);
        bar->setValue(900);

        // Toggling changes one row in place; replacing the state adds a lot and a whole new game.
        // `state` is the test's own copy, so the second step also switches lot 17 back. The
        // position may not move in either case.
        screen.store.toggleLot("17");
        QCOMPARE(bar->value(), 900);
        // A refresh that adds a lot rebuilds the rows below the overview; the position stays.
        state.lots.append(makeLot("new", "Game 9", "New", 10, 1, true));
        screen.store.replaceState(state);
        QCOMPARE(bar->value(), 900);
    }

    // Lots that come, go or change place from outside (a live refresh) move only their own rows: the
    // keyboard's row, an open price editor and the overview stay, and nothing is rebuilt.
    void lotsThatComeGoOrMoveTouchOnlyTheirRows()
    {
        Screen screen(shopState());
        // The price editor's row is the keyboard's row.
        LotPriceField* field = screen.openPriceEditor("f");
        QVERIFY(field != nullptr);
        QTest::keyClicks(field, "42");
        // The overview is a widget set on row 0. It is remembered by its address, so a rebuilt one
        // would be noticed even if it looked the same.
        QWidget* overview = screen.list()->indexWidget(screen.model()->index(0));
        const int editorRow = screen.model()->rowOf("f");

        QSignalSpy removed(screen.model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(screen.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(screen.model(), &QAbstractItemModel::rowsMoved);
        // A copy of the current state, edited as a refresh from outside would deliver it and then
        // handed over in one piece, so the model has to find the differences itself.
        AppState next = screen.store.state();
        next.lots.removeAt(1);                                            // "b" goes
        // Removing "b" has moved "c" to index 1. The new title sorts before "Аркана", so the row
        // of "c" must go above that of "a".
        next.lots[1].title = QStringLiteral("Абордаж");                   // "c" now sorts first in its game
        next.lots.append(makeLot("g", "CS2", "Перчатки", 700, 1, true));  // two new ones
        next.lots.append(makeLot("h", "CS2", "Шлем", 800, 1, true));
        screen.store.replaceState(next);

        // Each signal must come once. The two new lots stand next to each other at the end of
        // their game, so they are one insertion of two rows. A model reset would send none of
        // these signals and would take the open editor with it.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(screen.model()->rowOf("b"), -1);
        QVERIFY(screen.model()->rowOf("c") < screen.model()->rowOf("a"));
        QVERIFY(screen.model()->rowOf("g") > 0);
        // The row of "f" lies below all the changes: one row fewer and two more put it one further
        // down. The current row and the editor must move along with it.
        QCOMPARE(screen.model()->rowOf("f"), editorRow + 1);
        QCOMPARE(screen.list()->currentRow(), screen.model()->rowOf("f"));
        QCOMPARE(screen.list()->indexWidget(screen.model()->index(screen.model()->rowOf("f"))), field);
        QCOMPARE(field->text(), QStringLiteral("42"));
        QCOMPARE(screen.list()->indexWidget(screen.model()->index(0)), overview);
        // The model's rows are what a fresh screen would show.
        QCOMPARE(screen.model()->rowCount(), int(LotsModel::entriesFor(screen.store.lotsByGame()).size()));
        for (int row = 0; row < screen.model()->rowCount(); ++row)
            QCOMPARE(screen.model()->entry(row).key, LotsModel::entriesFor(screen.store.lotsByGame()).at(row).key);
    }

    // --- keyboard and screen readers -------------------------------------------------------------

    void keyboardWalksTheTable()
    {
        // Everything is done from the keyboard, with focus given as Tab would give it. The test
        // goes through one lot's controls and then to the header of its card, and after each
        // editor the focus and the current row must be back on the same lot, or the user would
        // lose the place.
        Screen screen(shopState());
        LotsList* list = screen.list();
        const int lotA = screen.model()->rowOf("a");
        const int dota = screen.rowOfGame("Dota 2");
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->currentRow() >= 0);  // the keyboard lands on the first card at once
        // The loop is limited to 30 steps, so a list that never reaches the lot makes the
        // comparison below fail and does not hang the test.
        for (int i = 0; i < 30 && list->currentRow() != lotA; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), lotA);

        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!screen.lot("a").active);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(screen.lot("a").active);

        QTest::keyClick(list, Qt::Key_Plus);
        // The amount goes from 5 to 6 with plus and then to 4 with two presses of minus.
        QCOMPARE(screen.lot("a").amount, 6);
        QTest::keyClick(list, Qt::Key_Minus);
        QTest::keyClick(list, Qt::Key_Minus);
        QCOMPARE(screen.lot("a").amount, 4);

        QTest::keyClick(list, Qt::Key_F2);
        auto* field = qobject_cast<LotPriceField*>(list->indexWidget(screen.model()->index(lotA)));
        QVERIFY(field != nullptr);
        QCOMPARE(QApplication::focusWidget(), field);
        // The old price is selected when the editor opens, so the typed price replaces it without
        // any deleting.
        QCOMPARE(field->selectedText(), QStringLiteral("1 000"));
        typeText(field, QStringLiteral("1 490"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(list->indexWidget(screen.model()->index(lotA)) == nullptr);
        QCOMPARE(screen.lot("a").price, 1490.0);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), lotA);

        QTest::keyClick(list, Qt::Key_Return);  // Return edits the price as well
        QVERIFY(list->indexWidget(screen.model()->index(lotA)) != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(list->indexWidget(screen.model()->index(lotA)) == nullptr);

        // The Menu key and Shift+F10 are the two usual ways to ask for a context menu without a
        // mouse. Both have to open the menu of the current row, and it is closed each time so that
        // the second pass cannot find the first one's menu.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            QTest::keyClick(list, key, modifiers);
            QVERIFY(list->rowMenu() != nullptr);
            QVERIFY(list->rowMenu()->isVisible());
            QCOMPARE(list->rowMenu()->actions().constFirst()->text(), QStringLiteral("Поднять лот"));
            list->rowMenu()->close();
        }

        // Up from the card's first lot stops on the card's header, whose Space raises the section.
        for (int i = 0; i < 10 && list->currentRow() != dota; ++i)
            QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), dota);
        QTest::keyClick(list, Qt::Key_Space);
        // Of the three lots in this game two are active, so two are raised.
        compareToast(screen.store, "Dota 2: поднято 2 лота", "arrow.up.circle.fill", "green");
    }

    // The ring is tested by comparing pictures of one row without, with and again without the
    // focus. The last picture must equal the first, which shows that the difference came from the
    // focus and from nothing that stays behind.
    void theCurrentRowShowsAFocusRing()
    {
        Screen screen(shopState());
        LotsList* list = screen.list();
        const int lotD = screen.model()->rowOf("d");
        list->setCurrentRow(lotD);
        screen.view->findChild<QWidget*>(QStringLiteral("lotsRaiseAll"))->setFocus(Qt::TabFocusReason);
        QVERIFY(!list->hasFocus());
        const QRect row = list->visualRect(screen.model()->index(lotD));
        const QImage before = list->viewport()->grab(row).toImage();
        // The reason given here keeps the current row where it is, so the picture is taken of the
        // row that should have the ring.
        list->setFocus(Qt::OtherFocusReason);  // Tab would start at the first row
        QCoreApplication::processEvents();
        const QImage after = list->viewport()->grab(row).toImage();
        QVERIFY(before != after);
        screen.view->findChild<QWidget*>(QStringLiteral("lotsRaiseAll"))->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(list->viewport()->grab(row).toImage(), before);
    }

    // The widgets are told apart by their object names, and the raise button is the starting
    // point. The whole table is a single stop in this list; how Tab moves inside it is the subject
    // of the next test.
    void tabRunsThroughTheScreenInReadingOrder()
    {
        Screen screen(shopState());
        QWidget* first = screen.view->findChild<QWidget*>(QStringLiteral("lotsRaiseAll"));
        QVERIFY(first != nullptr);
        first->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"lotsRaiseAll", "bulkPrice0", "bulkPrice1", "bulkPrice2", "bulkPrice3", "lotsList"}));
    }

    // In the table Tab stops on every card header (for its raise button) and every lot, in reading
    // order, and leaves only after the last one; Shift+Tab comes back in at the last one.
    void tabWalksEveryCardAndLotBeforeLeavingTheTable()
    {
        Screen screen(shopState());
        LotsList* list = screen.list();
        // The expected stops are read from the model and the overview is left out, as it has
        // widgets of its own that take Tab. With this shop there are nine: three headers and six
        // lots.
        QList<int> expected;
        for (int row = 0; row < screen.model()->rowCount(); ++row) {
            const LotsModel::Kind kind = screen.model()->entry(row).kind;
            if (kind == LotsModel::Kind::GroupHeader || kind == LotsModel::Kind::Lot)
                expected.append(row);
        }
        // Guards against a model that is nearly empty, with which the loop below would pass
        // without showing anything.
        QVERIFY(expected.size() > 3);
        screen.view->findChild<QWidget*>(QStringLiteral("bulkPrice3"))->setFocus(Qt::TabFocusReason);
        QList<int> visited;
        for (int i = 0; i < expected.size(); ++i) {
            // The key goes to whichever widget has the focus: the last bulk button on the first
            // pass, the list on the others. The list must keep the focus on every pass while the
            // current row moves on.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), list);
            visited.append(list->currentRow());
        }
        QCOMPARE(visited, expected);
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != list);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), expected.constLast());
        QTest::keyClick(list, Qt::Key_Backtab);
        QCOMPARE(list->currentRow(), expected.at(expected.size() - 2));
    }

    // The rows are painted, so the children of a row are not widgets and exist only in the
    // accessible tree. Their order is fixed: switch, price, minus, plus, menu. The name of a row
    // sums up what a sighted user reads in it.
    void theAccessibleTreeNamesEveryControl()
    {
        Screen screen(shopState());
        QCOMPARE(AccessibleTree::unnamedControls(screen.view.get()), QStringList());

        QAccessibleInterface* row = AccessibleTree::find(screen.view.get(), QAccessible::ListItem, "Аркана");
        QVERIFY(row != nullptr);
        QCOMPARE(row->text(QAccessible::Name),
                 QStringLiteral("Аркана, включён, 1 000 ₽, 5 шт., авто"));
        QCOMPARE(row->childCount(), 5);
        QAccessibleInterface* toggle = row->child(0);
        QCOMPARE(toggle->role(), QAccessible::CheckBox);
        QVERIFY(toggle->state().checkable && toggle->state().checked);
        QCOMPARE(row->child(1)->role(), QAccessible::EditableText);
        QCOMPARE(row->child(1)->text(QAccessible::Value), QStringLiteral("1 000 ₽"));
        QCOMPARE(row->child(2)->text(QAccessible::Name), QStringLiteral("Уменьшить количество"));
        QCOMPARE(row->child(3)->text(QAccessible::Name), QStringLiteral("Увеличить количество"));
        QCOMPARE(row->child(4)->role(), QAccessible::ButtonMenu);
        QCOMPARE(row->indexOfChild(toggle), 0);
        QCOMPARE(toggle->parent(), row);

        // Acting through the tree is acting on the store, and the state follows.
        toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!screen.lot("a").active);
        QVERIFY(!toggle->state().checked);
        row->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(screen.lot("a").amount, 6);

        QAccessibleInterface* card = AccessibleTree::find(screen.view.get(), QAccessible::Heading, "CS2");
        QVERIFY(card != nullptr);
        QCOMPARE(card->child(0)->text(QAccessible::Name), QStringLiteral("Поднять раздел"));
        QAccessibleInterface* figure = AccessibleTree::find(screen.view.get(), QAccessible::StaticText, "Средний чек");
        QVERIFY(figure != nullptr);
        // The small print of a card must reach a screen reader too, so it is looked for in the
        // description of the figure.
        QVERIFY(figure->text(QAccessible::Description).contains(QStringLiteral("2 сделки без возвратов")));
    }

    // --- the row menu --------------------------------------------------------------------------

    void menuItems_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("items");
        // No item that only pretends: a demo lot has no marketplace page to delete it on.
        QTest::newRow("with auto-delivery") << "a"
                                            << "demo" << QStringList{"Поднять лот", "Автовыдача ключей"};
        QTest::newRow("without") << "d"
                                 << "demo" << QStringList{"Поднять лот", "Автовыдача ключей"};
        // Only the mode differs from the row above; the lot is the same. The separator and the
        // delete item come with the live mode, not with the lot.
        QTest::newRow("a marketplace lot")
            << "d"
            << "live" << QStringList{"Поднять лот", "Автовыдача ключей", "—", "Удалить на FunPay…"};
    }
    // The mode is set in the stored state before the screen is made, so no connection is needed to
    // see the menu of a live shop.
    void menuItems()
    {
        QFETCH(QString, id);
        QFETCH(QString, mode);
        QFETCH(QStringList, items);
        AppState state = shopState();
        state.mode = mode;
        Screen screen(state);
        QCOMPARE(screen.menuTexts(id), items);
    }

    // The item only opens a page in the browser; the lot stays in the store, which the last check
    // confirms. The catcher has to exist before the item is triggered, or the address would go to
    // a real browser.
    void deleteOpensTheLotsPageOnTheMarketplace()
    {
        AppState state = shopState();
        state.mode = QStringLiteral("live");
        // The id holds a space and an ampersand on purpose. They must arrive as %20 and %26: a
        // bare ampersand would end the value of the parameter, and the page would get only the
        // first part of the id.
        state.lots[3].id = QStringLiteral("313 37&x");
        Screen screen(state);
        UrlCatcher catcher(QStringLiteral("https"));
        QAction* action = screen.menuItem(QStringLiteral("313 37&x"), QStringLiteral("Удалить на FunPay…"));
        QVERIFY(action != nullptr);
        action->trigger();

        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(screen.store.marketplaceOrigin() +
                                                  QStringLiteral("/lots/offerEdit?offer=313%2037%26x"))});
        compareToast(screen.store, "Страница лота на FunPay, где его можно удалить — открыта в браузере",
                     "info.circle.fill", "blue");
        QCOMPARE(screen.store.state().lots, state.lots);
    }

    // The item shows the lot's key-issuing mark and flips it; the mark is saved.
    void menuMarksTheLotForKeyIssuing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("marked");
        QTest::newRow("marked: unmark") << "a" << true;
        QTest::newRow("not marked: mark") << "d" << false;
    }
    // The check mark shows the state before the click and must be right for both kinds of lot.
    // After the trigger the mark is followed through the store and into the saved file.
    void menuMarksTheLotForKeyIssuing()
    {
        QFETCH(QString, id);
        QFETCH(bool, marked);
        Screen screen(shopState());
        QAction* action = screen.menuItem(id, QStringLiteral("Автовыдача ключей"));
        QVERIFY(action != nullptr);
        QVERIFY(action->isCheckable());
        QCOMPARE(action->isChecked(), marked);
        action->trigger();
        QCOMPARE(screen.lot(id).autoDelivery, !marked);
        QCOMPARE(screen.store.toastIcon(), QStringLiteral("key.fill"));
        // Saving is put off for a moment after a change. One virtual second is enough for the file
        // to be written, so the test can read it without any real waiting.
        screen.clock.advance(1s);
        const std::optional<AppState> saved = savedStateFile();
        QVERIFY(saved);
        for (const Lot& lot : saved->lots)
            if (lot.id == id)
                QCOMPARE(lot.autoDelivery, !marked);
    }

    void raiseLotRaisesTheWholeSection_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("row menu") << true;
        QTest::newRow("section button") << false;
    }
    // Both ways must lead to the same result. From the menu the test uses lot "c", yet "a" has to
    // be raised too, because raising works on the section and not on one lot.
    void raiseLotRaisesTheWholeSection()
    {
        QFETCH(bool, fromMenu);
        Screen screen(shopState());
        // Moving the clock gives the raise a time of its own, 13:00, which no lot had before. The
        // lots left out can then be told by still having another one.
        screen.clock.advance(1h);
        const QString now = Fmt::isoString(screen.clock.now());
        if (fromMenu) {
            QAction* action = screen.menuItem("c", QStringLiteral("Поднять лот"));
            QVERIFY(action != nullptr);
            action->trigger();
        } else {
            screen.clickRow(screen.rowOfGame("Dota 2"), LotPart::RaiseSection);
        }
        QCOMPARE(screen.lot("a").raisedAt, now);
        QCOMPARE(screen.lot("c").raisedAt, now);
        QVERIFY(screen.lot("b").raisedAt != now);  // switched off
        QVERIFY(screen.lot("d").raisedAt != now);  // another game
        // The log has its latest entry at the front.
        QCOMPARE(screen.store.state().autoLog.constFirst().text, QStringLiteral("Поднято 2 лота в разделе Dota 2"));
        compareToast(screen.store, "Dota 2: поднято 2 лота", "arrow.up.circle.fill", "green");
    }

    // --- group cards and row looks -------------------------------------------------------------

    void groupBadges_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("activeTint");
        QTest::newRow("mixed") << "Dota 2"
                               << "3"
                               << "2 активны" << int(Palette::Role::green);
        QTest::newRow("single lot") << "CS2"
                                    << "1"
                                    << "1 активны" << int(Palette::Role::green);
        // With no active lot the second badge loses its green and is tinted like the plain count,
        // so a game that is wholly off stands out.
        QTest::newRow("all off") << "Genshin Impact"
                                 << "2"
                                 << "0 активны" << int(Palette::Role::textMuted);
    }
    // The counts go from the model through its roles into the badges, as they do when a card is
    // painted, so both steps are covered. Tints are compared as numbers because the test table
    // holds them as int.
    void groupBadges()
    {
        QFETCH(QString, game);
        QFETCH(QString, count);
        QFETCH(QString, active);
        QFETCH(int, activeTint);
        Screen screen(shopState());
        const QModelIndex header = screen.model()->index(screen.rowOfGame(game));
        const auto badges = LotGroupCard::badges(header.data(LotsModel::LotCountRole).toInt(),
                                                 header.data(LotsModel::ActiveCountRole).toInt());
        QCOMPARE(badges.size(), 2);
        QCOMPARE(badges.at(0).text, count);
        QCOMPARE(badges.at(0).tint, Palette::Role::textMuted);
        QCOMPARE(badges.at(1).text, active);
        QCOMPARE(int(badges.at(1).tint), activeTint);
    }

    // Games come in alphabetical order and the lots within each by title, whatever their order in
    // the state, where "Dota 2" stands first. Each header must come directly before its own lots.
    void groupsInTheStoresOrder()
    {
        Screen screen(shopState());
        QStringList sequence;
        for (int row = 0; row < screen.model()->rowCount(); ++row) {
            const LotsModel::Entry& e = screen.model()->entry(row);
            if (e.kind == LotsModel::Kind::GroupHeader)
                sequence << e.game;
            else if (e.kind == LotsModel::Kind::Lot)
                sequence << e.lot.id;
        }
        QCOMPARE(sequence, (QStringList{"CS2", "d", "Dota 2", "a", "b", "c", "Genshin Impact", "e", "f"}));
    }

    void rulesBetweenRows_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<bool>>("rules");
        QTest::newRow("three") << QStringList{"x", "y", "z"} << QList<bool>{true, true, false};
        QTest::newRow("single") << QStringList{"x"} << QList<bool>{false};
        // A row that repeats the last lot's id is taken for the last one.
        QTest::newRow("repeated last id") << QStringList{"z", "y", "z"} << QList<bool>{false, true, false};
    }
    // The titles are numbered in the order of the ids, so sorting by title keeps the rows as the
    // table lists them, even when an id comes twice.
    void rulesBetweenRows()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<bool>, rules);
        AppState state = AppState::empty();
        for (int i = 0; i < ids.size(); ++i)
            state.lots.append(makeLot(ids.at(i), "Dota 2", QStringLiteral("Lot %1").arg(i), 10, 1, true));
        Screen screen(state);
        QList<bool> shown;
        for (int row = 0; row < screen.model()->rowCount(); ++row)
            if (screen.model()->entry(row).kind == LotsModel::Kind::Lot)
                shown << screen.model()->index(row).data(LotsModel::RuleBelowRole).toBool();
        QCOMPARE(shown, rules);
    }

    void rulesArePainted()
    {
        // The colours are compared exactly, so the appearance is fixed first, before the screen is
        // painted.
        Palette::setAppearance(Appearance::Light);
        AppState state = AppState::empty();
        state.lots = {makeLot("x", "Dota 2", "A", 10, 1, true), makeLot("y", "Dota 2", "B", 10, 1, true)};
        Screen screen(state);
        QTest::mouseMove(screen.list()->viewport(), QPoint(2, 2));  // no row under the pointer
        const QImage picture = screen.list()->viewport()->grab().toImage();
        // Picks one pixel of a row, measured from the left edge of the card and up from the bottom
        // of the row. The card column is used because it may be narrower than the row. Points are
        // taken as pixels, which needs a picture at a scale of 1.
        const auto pixelUnder = [&](const QString& id, qreal indent, qreal up) {
            const QRectF item(screen.list()->visualRect(screen.model()->index(screen.model()->rowOf(id))));
            const QRectF card = LotGroupCard::cardColumn(item);
            return picture.pixelColor(int(card.left() + indent), int(item.bottom() - up)).rgba();
        };
        QCOMPARE(pixelUnder("x", 60, 1), Palette::stroke().rgba());
        QCOMPARE(pixelUnder("x", 60, 2), Palette::panel().rgba());  // one point high
        QCOMPARE(pixelUnder("x", 30, 1), Palette::panel().rgba());  // and 44 points in from the edge
        // The last row ends the card: only the card's own outline is under it.
        QCOMPARE(pixelUnder("y", 60, 2), Palette::panel().rgba());
    }

    void rowLook_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("amountColour");
        const int text = int(Palette::Role::text);
        const int muted = int(Palette::Role::textMuted);
        const int red = int(Palette::Role::red);
        QTest::newRow("plain") << true << false << qint64(3) << QStringList{} << 1.0 << text << text;
        QTest::newRow("auto-delivery") << true << true << qint64(3) << QStringList{"авто"} << 1.0 << text << text;
        QTest::newRow("out of stock") << true << false << qint64(0) << QStringList{"нет в наличии"} << 1.0 << text
                                      << red;
        QTest::newRow("both badges") << true << true << qint64(0) << QStringList{"авто", "нет в наличии"} << 1.0 << text
                                     << red;
        // A negative amount from a file is red, but only exactly 0 is "out of stock".
        QTest::newRow("negative amount") << true << false << qint64(-4) << QStringList{} << 1.0 << text << red;
        // Being switched off fades the row and mutes the title, but the amount keeps its own
        // colour, since that depends on the stock alone.
        QTest::newRow("switched off") << false << false << qint64(1) << QStringList{} << 0.62 << muted << text;
    }
    // The looks of a row are worked out by functions that need only the lot, so no screen is
    // shown. The rows of the table change one property at a time from the plain one, which makes a
    // failure point to its cause.
    void rowLook()
    {
        QFETCH(bool, active);
        QFETCH(bool, automatic);
        QFETCH(qint64, amount);
        QFETCH(QStringList, badges);
        QFETCH(qreal, opacity);
        QFETCH(int, title);
        QFETCH(int, amountColour);
        const Lot lot = makeLot("a", "Dota 2", "Аркана", 10, amount, active, automatic);
        QCOMPARE(LotRow::badges(lot), badges);
        QCOMPARE(LotRow::opacity(lot), opacity);
        QCOMPARE(int(LotRow::titleRole(lot)), title);
        QCOMPARE(int(LotRow::amountRole(lot)), amountColour);
    }

    void detailLine()
    {
        // The age is worked out from the current time, so the fixed clock has to be alive while
        // the line is made.
        ManualClock clock(kNow);
        Lot lot = makeLot("123456", "Dota 2", "Аркана", 10, 1, true);
        QCOMPARE(LotRow::detail(lot), QStringLiteral("ID 123456 · продано 7 · создан 3 дн назад"));
        lot.createdAt = QStringLiteral("2026-03-01T09:00:00Z");
        lot.sold = 0;
        QCOMPARE(LotRow::detail(lot), QStringLiteral("ID 123456 · продано 0 · создан 3 ч назад"));
    }

    void figuresTheMarketplaceDoesNotGiveAreUnknown_data()
    {
        QTest::addColumn<QList<bool>>("unknown");  // views, sold, createdAt, raisedAt
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("views");
        QTest::addColumn<QString>("raised");
        QTest::newRow("all known") << QList<bool>{false, false, false, false}
                                   << "ID 123456 · продано 7 · создан 3 дн назад"
                                   << "100"
                                   << "3 ч";
        QTest::newRow("read from the marketplace")
            << QList<bool>{true, true, true, true} << "ID 123456 · продано — · создан —"
            << "—"
            << "—";
        // Once the client has raised the lot itself, that time is known although the other three
        // figures are still not. Each unknown mark therefore has to work by itself.
        QTest::newRow("raised by the client since")
            << QList<bool>{true, true, true, false} << "ID 123456 · продано — · создан —"
            << "—"
            << "3 ч";
    }
    // First the texts of one row are checked, then the figures above the table. The second lot has
    // all its figures, so the screen shows how a known and an unknown number are added up.
    void figuresTheMarketplaceDoesNotGiveAreUnknown()
    {
        QFETCH(QList<bool>, unknown);
        QFETCH(QString, detail);
        QFETCH(QString, views);
        QFETCH(QString, raised);
        ManualClock clock(kNow);
        Lot lot = makeLot("123456", "Dota 2", "Аркана", 10, 1, true);
        lot.viewsUnknown = unknown[0];
        lot.soldUnknown = unknown[1];
        lot.createdUnknown = unknown[2];
        lot.raisedUnknown = unknown[3];
        QCOMPARE(LotRow::detail(lot), detail);
        QCOMPARE(LotRow::viewsText(lot), views);
        QCOMPARE(LotRow::raisedText(lot), raised);

        AppState state = AppState::empty();
        state.lots = {lot, makeLot("2", "Dota 2", "Ваучер", 10, 1, true)};
        state.orders = {makeOrder("o1", 1000, "completed")};
        Screen screen(state);
        const bool known = !unknown[0];
        // With both known the sum is 100 + 100 = 200, and one order gives 0.5%. If the views of
        // even one lot are unknown, the cards show a dash: a sum of the rest would pass for the
        // true total, and the conversion would come out too high.
        QCOMPARE(screen.view->overview()->viewsCard()->value(), known ? QStringLiteral("200") : QStringLiteral("—"));
        QCOMPARE(screen.view->overview()->conversionCard()->value(),
                 known ? QStringLiteral("0.5%") : QStringLiteral("—"));
    }

    // The same lot is measured on two screens that differ only in the density setting. The first
    // has its own copy of the state, so changing the setting afterwards does not reach it.
    void compactRowsAreShorter()
    {
        AppState state = shopState();
        Screen comfortable(state);
        state.settings.density = QStringLiteral("compact");
        Screen compact(state);
        const auto height = [](Screen& screen) {
            return screen.list()->visualRect(screen.model()->index(screen.model()->rowOf("a"))).height();
        };
        QVERIFY2(height(compact) < height(comfortable) - 6,
                 qPrintable(QStringLiteral("%1 against %2").arg(height(compact)).arg(height(comfortable))));
        // Every control still fits and answers where it is drawn.
        compact.click("a", LotPart::Plus);
        QCOMPARE(compact.lot("a").amount, 6);
    }

    // --- live mode ------------------------------------------------------------------------------

    void liveSessionThroughTheScreen()
    {
        // One lot is changed in price, amount and switch, each time by a click on the screen, and
        // each time the seller's side of the fake marketplace is what counts. Its account is
        // asked, not the store, because the store could show a value that was never sent.
        LiveScreen screen;
        StoreTestLive& live = screen.live;
        LotsView& view = screen.view;

        // Connecting replaces the shop under the open screen.
        QVERIFY(live.connect());
        live.advance(3s);
        const QString account = live.seller.lots.at(0).id;
        const int row = view.model()->rowOf(account);
        // Row 0 belongs to the overview, so a lot that is there at all has a row above 0; a
        // missing one would give -1.
        QVERIFY(row > 0);
        QCOMPARE(view.overview()->header()->subtitle(), LotsOverview::subtitle(live.store.state().lots));
        // The row is looked up for each click, as a live refresh may have moved it since the last
        // one.
        const auto click = [&](LotPart part) {
            const int at = view.model()->rowOf(account);
            view.list()->scrollTo(view.model()->index(at));
            QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.list()->partRect(at, part).center());
        };

        click(LotPart::Price);
        auto* field = view.list()->findChild<LotPriceField*>();
        QVERIFY(field != nullptr);
        QTest::keyClicks(field, "1234");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(view.list()->findChild<LotPriceField*>() == nullptr);
        // Virtual time is moved on first so that the price is sent, then the test waits for real
        // replies. The toast comes as the second condition because it reports that the marketplace
        // has taken the price.
        live.advance(800ms);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.seller.lots.at(0).price == 1234; }));
        QVERIFY(StoreTestLive::spinUntil(
            [&] { return live.store.toast() == std::optional<QString>(QStringLiteral("Цена сохранена на FunPay")); }));

        const qint64 amount = live.seller.lots.at(0).amount;
        click(LotPart::Plus);
        QVERIFY(StoreTestLive::spinUntil([&] { return live.seller.lots.at(0).amount == amount + 1; }));

        QVERIFY(live.seller.lots.at(0).active);
        click(LotPart::Toggle);
        QVERIFY(StoreTestLive::spinUntil([&] { return !live.seller.lots.at(0).active; }));
        // After the marketplace has confirmed, the row must show the lot as off too, so that
        // screen and account end up equal.
        QVERIFY(!view.model()->entry(view.model()->rowOf(account)).lot.active);
    }

    void bulkPriceAsksBeforeItChangesTheMarketplace()
    {
        LiveScreen screen;
        StoreTestLive& live = screen.live;
        LotsView& view = screen.view;
        QVERIFY(live.connect());
        live.advance(3s);
        BulkPriceBar* bar = view.overview()->bulkBar();
        const AppState before = live.store.state();

        // Cancelled: nothing changes, here or there.
        QTest::mouseClick(bar->button(3), Qt::LeftButton);
        // The question is opened without blocking the test, so it is found among the children of
        // the view by its object name. Cancel is the default button, which means that a careless
        // Return changes no price.
        auto* question = view.findChild<QMessageBox*>(QStringLiteral("confirmQuestion"));
        QVERIFY(question != nullptr);
        QCOMPARE(question->text(), QStringLiteral("Изменить цены на FunPay?"));
        QVERIFY(question->informativeText().contains(QStringLiteral("у 3 лотов на FunPay")));
        QCOMPARE(question->defaultButton()->text(), QStringLiteral("Отмена"));
        QTest::keyClick(question, Qt::Key_Escape);
        QTRY_VERIFY(view.findChild<QMessageBox*>(QStringLiteral("confirmQuestion")) == nullptr);
        QCOMPARE(live.store.state().lots, before.lots);

        // Confirmed: saved one lot after another, the bar telling how far, the buttons waiting.
        QStringList shown;
        QList<bool> enabled;
        // Note and button are recorded at each progress signal, since the steps in between would
        // be gone by the time the test could look.
        connect(&live.store, &AppStore::bulkProgressChanged, &view, [&] {
            shown << bar->note()->text();
            enabled << bar->button(0)->isEnabled();
        });
        QTest::mouseClick(bar->button(3), Qt::LeftButton);
        question = view.findChild<QMessageBox*>(QStringLiteral("confirmQuestion"));
        QVERIFY(question != nullptr);
        QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("confirmAccept")), Qt::LeftButton);
        QVERIFY(StoreTestLive::spinUntil([&] { return bar->button(0)->isEnabled(); }));
        // There are five signals: 0 to 3 of 3 while saving, then one at the end that brings back
        // the usual note. The buttons are off for the first four and on again with the last, so a
        // second change cannot start in the middle of the first.
        QCOMPARE(shown, (QStringList{"Сохраняю цены: 0 из 3", "Сохраняю цены: 1 из 3", "Сохраняю цены: 2 из 3",
                                     "Сохраняю цены: 3 из 3", "Цены меняются только у активных лотов"}));
        QCOMPARE(enabled, (QList<bool>{false, false, false, false, true}));
        QCOMPARE(live.store.toast(), std::optional<QString>(QStringLiteral("Цены сохранены на FunPay: 3 из 3")));
        // The price must have arrived in the seller's account: 1650 is 1500 plus 10%.
        QCOMPARE(live.seller.lots.at(0).price, 1650);
    }

    // Prices read the Russian way whatever the system locale (the tests run in C.UTF-8), grouped
    // like Fmt::money, and what the field shows reads back as the same number.
    void priceText_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("small") << 95.0 << "95";
        QTest::newRow("thousands") << 1190.0 << "1 190";
        QTest::newRow("fraction") << 1200.25 << "1 200,25";
        QTest::newRow("one decimal") << 99.5 << "99,5";
        QTest::newRow("millions") << 1000000.0 << "1 000 000";
    }
    // The shown text is read back with the same check that judges typed prices, so opening an
    // editor and confirming it can never alter a price: 1200.25 is shown with a comma and comes
    // back as 1200.25. The comparison with Fmt::money is made for whole prices only.
    void priceText()
    {
        QFETCH(double, price);
        QFETCH(QString, shown);
        QCOMPARE(LotPriceField::format(price), shown);
        QCOMPARE(PriceInput::check(shown).price, std::optional<double>(price));
        if (price == std::round(price))
            QCOMPARE(LotPriceField::format(price) + QStringLiteral(" ₽"), Fmt::money(price));
    }
};

// The test needs a full application object for its widgets, which this main() creates. The moc
// file included below defines the meta-object of the class above, without which the slots would
// not be found.
QTEST_MAIN(TestLotsView)
#include "TestLotsView.moc"
