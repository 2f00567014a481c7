// The store's start-up choices, derived views and toast.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The defaults describe a read, unpinned dialog without a last message. The time is passed as
// text, so tests can also give one that cannot be parsed.
Chat chat(const QString& node, const QString& name, const QString& lastAt, qint64 unread = 0, bool pinned = false,
          const QString& lastMessage = {})
{
    Chat c;
    c.node = node;
    c.name = name;
    c.lastAt = lastAt;
    c.unread = unread;
    c.pinned = pinned;
    c.lastMessage = lastMessage;
    return c;
}

// The fee is a tenth of the price, so an order of 1000 brings 900. The expected revenues below are
// worked out from that.
Order order(const QString& id, const QString& status, double price, const QString& createdAt)
{
    Order o;
    o.id = id;
    o.status = status;
    o.price = price;
    o.fee = price / 10;
    o.createdAt = createdAt;
    return o;
}

Lot lot(const QString& id, const QString& game, const QString& title, qint64 views = 0)
{
    Lot l;
    l.id = id;
    l.game = game;
    l.title = title;
    l.views = views;
    return l;
}

// A store started from `state` written as the state file.
struct StoreWith {
    // The members are built before this body runs, so the temporary home is in place when the
    // state is saved. The save has to come before the store is created, because the store loads
    // the file while starting. The first argument takes the place of the program name, and the
    // extra ones follow it as on a command line.
    explicit StoreWith(const AppState& state, QStringList extra = {})
    {
        Storage::save(state);
        store = std::make_unique<AppStore>(QStringList{"tarvello"} + extra);
    }
    // Declared before the store and therefore destroyed after it, so the directory outlives the
    // store that uses it.
    TemporaryDataHome home;
    std::unique_ptr<AppStore> store;
};

QStringList nodes(const QList<Chat>& chats)
{
    QStringList result;
    for (const Chat& c : chats)
        result << c.node;
    return result;
}

// Five dialogs whose stored order differs from the order on screen. Two are pinned, and one of
// these has an unreadable time. The unread counts add up to 2 + 1 + 3 = 6.
AppState dialogs()
{
    AppState s = AppState::empty();
    s.chats = {chat("a", "Анна", "2026-03-01T10:00:00Z", 0, false, "Спасибо за ключ"),
               chat("b", "Борис", "2026-03-01T12:00:00Z", 2, false, "где мой заказ?"),
               chat("c", "Вера", "garbage", 1, true, "жду"),
               chat("d", "Дмитрий", "2026-03-01T09:00:00Z", 0, true, "ок"),
               chat("e", "Егор Л", "2026-03-01T11:00:00Z", 3, false, "ГДЕ КЛЮЧ")};
    return s;
}

}  // namespace

// Most of these tests write a state, start a store from it through StoreWith and read a derived
// view. Where the result depends on the date or on a timer, a ManualClock is created first, so
// that the store sees the fixed time from its start.
class TestStoreViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<AppSection>("section");
        QTest::addColumn<QString>("theme");  // "-" for absent
        QTest::newRow("none") << QStringList{} << AppSection::Chats << "-";
        QTest::newRow("section lots") << QStringList{"--section", "lots"} << AppSection::Lots << "-";
        QTest::newRow("section last") << QStringList{"--section"} << AppSection::Chats << "-";
        // Section names are matched with their case: "lots" is known, "Lots" is not and leaves the
        // default section.
        QTest::newRow("unknown section") << QStringList{"--section", "Lots"} << AppSection::Chats << "-";
        QTest::newRow("first occurrence") << QStringList{"--section", "stats", "--section", "auto"}
                                          << AppSection::Stats << "-";
        // Unlike the section, the theme is not checked against known names; "Dark" is stored with
        // its capital.
        QTest::newRow("theme as given") << QStringList{"--theme", "Dark"} << AppSection::Chats << "Dark";
        QTest::newRow("theme last") << QStringList{"--theme"} << AppSection::Chats << "-";
    }

    void launchArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(AppSection, section);
        QFETCH(QString, theme);
        StoreWith s(AppState::empty(), arguments);
        QCOMPARE(s.store->section(), section);
        QCOMPARE(s.store->state().settings.theme.value_or("-"), theme);
    }

    void themeArgumentReachesTheFileWithTheNextSave()
    {
        ManualClock clock;
        StoreWith s(AppState::empty(), {"--theme", "dark"});
        // At this point the theme is set only in the running store. The file still holds the state
        // that StoreWith wrote, without a theme.
        QVERIFY(!Storage::readStateFile().state->settings.theme);
        s.store->persist();
        clock.advance(150ms);
        QCOMPARE(Storage::readStateFile().state->settings.theme, std::optional<QString>("dark"));
    }

    void firstDialogIsSelected()
    {
        StoreWith s(dialogs());
        // The selection takes the first dialog as stored, not the first on screen: the unfiltered
        // list starts with the pinned "d", yet "a" is selected.
        QCOMPARE(s.store->selectedChat(), std::optional<QString>("a"));
        QCOMPARE(s.store->activeChat()->name, QStringLiteral("Анна"));

        // Without dialogs there is no selection, and asking for the active messages gives an empty
        // list instead of failing.
        StoreWith empty(AppState::empty());
        QVERIFY(!empty.store->selectedChat());
        QVERIFY(!empty.store->activeChat());
        QVERIFY(empty.store->activeMessages().isEmpty());
    }

    void chatList_data()
    {
        QTest::addColumn<ChatFilter>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // Pinned first (an unreadable time still above every unpinned one), newest first within.
        QTest::newRow("all") << ChatFilter::All << "" << QStringList{"d", "c", "b", "e", "a"};
        QTest::newRow("unread") << ChatFilter::Unread << "" << QStringList{"c", "b", "e"};
        QTest::newRow("pinned") << ChatFilter::Pinned << "" << QStringList{"d", "c"};
        // Case is ignored in both directions: "b" has the word in lower case and "e" in capitals.
        QTest::newRow("capitals find lower case") << ChatFilter::All << "ГДЕ" << QStringList{"b", "e"};
        QTest::newRow("search by name") << ChatFilter::All << "вер" << QStringList{"c"};
        // A single space is a real search text, not an empty one. It finds the three dialogs with
        // a space in the name or the last message. "c" and "d" have none, so the name and the
        // message are not searched as one text joined by a space.
        QTest::newRow("one space") << ChatFilter::All << " " << QStringList{"b", "e", "a"};
        QTest::newRow("unread and search") << ChatFilter::Unread << "ключ" << QStringList{"e"};
        // The last message of "c" is "жду" without the trailing space, so the untrimmed text finds
        // nothing.
        QTest::newRow("not trimmed") << ChatFilter::All << "жду " << QStringList{};
    }

    void chatList()
    {
        QFETCH(ChatFilter, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        StoreWith s(dialogs());
        s.store->setChatFilter(filter);
        s.store->setSearch(search);
        QCOMPARE(nodes(s.store->chats()), expected);
        // The total covers all dialogs and must stay 6 whatever filter and search are set.
        QCOMPARE(s.store->unreadTotal(), 6);
    }

    // What the list keeps per dialog to search and order by is made again when the dialog changes.
    void chatListFollowsChangedDialogs()
    {
        StoreWith s(dialogs());
        s.store->setSearch(QStringLiteral("ключ"));
        // The list is read before the first edit and again after each one. Anything kept for a
        // dialog is therefore already in use when the dialog changes, and a stale entry would show
        // in the next comparison.
        QCOMPARE(nodes(s.store->chats()), (QStringList{"e", "a"}));
        s.store->editChat("a", [](Chat& c) { c.lastMessage = QStringLiteral("Спасибо"); });
        QCOMPARE(nodes(s.store->chats()), QStringList{"e"});
        // The word now comes from the name, not the message. "b" joins ahead of "e" because 12:00
        // is newer than 11:00.
        s.store->editChat("b", [](Chat& c) { c.name = QStringLiteral("КЛЮЧНИК"); });
        QCOMPARE(nodes(s.store->chats()), (QStringList{"b", "e"}));
        // 14:00 moves "e" past "b" while both still match, so this step tests the order alone.
        s.store->editChat("e", [](Chat& c) { c.lastAt = QStringLiteral("2026-03-01T14:00:00Z"); });
        QCOMPARE(nodes(s.store->chats()), (QStringList{"e", "b"}));
        s.store->setSearch(QString());
        QCOMPARE(nodes(s.store->chats()), (QStringList{"d", "c", "e", "b", "a"}));
    }

    // "y" and "w" share one time, and "x" and "z" share having none that can be read. Each pair
    // keeps its stored order, and the unreadable pair goes last. Sorting has to be stable for this
    // to hold.
    void equalTimesKeepStoredOrder()
    {
        AppState state = AppState::empty();
        state.chats = {chat("x", "X", "bad"), chat("y", "Y", "2026-01-01T00:00:00Z"), chat("z", "Z", "also bad"),
                       chat("w", "W", "2026-01-01T00:00:00Z")};
        StoreWith s(state);
        QCOMPARE(nodes(s.store->chats()), (QStringList{"y", "w", "x", "z"}));
    }

    // Groups are formed by the exact name, so "Dota" and "dota" stay apart. Groups are sorted by
    // name, and the lots within one by title.
    void lotsByGame()
    {
        AppState state = AppState::empty();
        // The last two names tell code point order from a plain comparison of UTF-16 units.
        // U+1F3AE is stored as a surrogate pair starting with 0xD83C, which is below 0xFF21, so
        // comparing units would put it before the wide letter.
        state.lots = {lot("1", "dota", "b"),        lot("2", "Dota", "Б"),   lot("3", "Арена", "x"),
                      lot("4", "Dota", "Z"),        lot("5", "Dota", "a"),   lot("6", "Dota", "Z"),
                      lot("7", "\U0001F3AE Games", "x"), lot("8", "\uFF21 wide", "x")};
        StoreWith s(state);
        const QList<LotGroup> groups = s.store->lotsByGame();
        QStringList games;
        for (const LotGroup& g : groups)
            games << g.game;
        // Code point order: upper-case Latin, lower-case Latin, Cyrillic, then U+FF21 before U+1F3AE.
        QCOMPARE(games, (QStringList{"Dota", "dota", "Арена", "\uFF21 wide", "\U0001F3AE Games"}));
        QStringList dota;
        for (const Lot& l : groups.first().lots)
            dota << l.id;
        // The titles are Z, Z, a and Б, in code point order: U+005A, U+005A, U+0061, U+0411. Lots
        // 4 and 6 have equal titles and keep their stored order.
        QCOMPARE(dota, (QStringList{"4", "6", "5", "2"}));
    }

    // The two spellings look the same on screen but differ in their code points. If sorting took
    // them as equal, the titles a, b, c, d would decide and mix the lots as 2, 1, 3, 4, tearing
    // the decomposed group in two. By code point, "e" (U+0065) comes before "é" (U+00E9), so the
    // decomposed group is whole and first.
    void differentlyComposedNamesStayInWholeGroups()
    {
        const QString composed = QStringLiteral("Pok\u00E9mon");
        const QString decomposed = QStringLiteral("Poke\u0301mon");
        AppState state = AppState::empty();
        state.lots = {lot("1", composed, "b"), lot("2", decomposed, "a"), lot("3", composed, "c"),
                      lot("4", decomposed, "d")};
        StoreWith s(state);
        QStringList shape;
        for (const LotGroup& g : s.store->lotsByGame()) {
            QStringList ids;
            for (const Lot& l : g.lots)
                ids << l.id;
            shape << (g.game == composed ? "composed:" : "decomposed:") + ids.join(u',');
        }
        QCOMPARE(shape, (QStringList{"decomposed:2,4", "composed:1,3"}));
    }

    void orderFilters_data()
    {
        QTest::addColumn<OrderFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << OrderFilter::All << QStringList{"1", "2", "3", "4", "5", "6"};
        // An open dispute counts as active along with paid and delivered. Order 6, whose status is
        // "Paid" with a capital, matches no group and is listed only under All.
        QTest::newRow("active") << OrderFilter::Active << QStringList{"1", "2", "5"};
        QTest::newRow("done") << OrderFilter::Done << QStringList{"3"};
        QTest::newRow("refunded") << OrderFilter::Refunded << QStringList{"4"};
    }

    void orderFilters()
    {
        QFETCH(OrderFilter, filter);
        QFETCH(QStringList, expected);
        AppState state = AppState::empty();
        state.orders = {order("1", "paid", 1, ""),     order("2", "delivered", 1, ""), order("3", "completed", 1, ""),
                        order("4", "refunded", 1, ""), order("5", "dispute", 1, ""),   order("6", "Paid", 1, "")};
        StoreWith s(state);
        s.store->setOrderFilter(filter);
        QStringList ids;
        for (const Order& o : s.store->orders())
            ids << o.id;
        QCOMPARE(ids, expected);
    }

    void revenueCheckAndConversion()
    {
        // With this date the 30-day period runs from 2 to 31 March and the 7-day one from 25 to 31
        // March, today included in both.
        ManualClock clock(QDateTime(QDate(2026, 3, 31), QTime(12, 0), Qt::UTC));
        AppState state = AppState::empty();
        state.mode = QStringLiteral("live");  // the figures are made from the orders
        state.orders = {order("in", "completed", 1000, "2026-03-30T12:00:00Z"),
                        order("day before", "paid", 500, "2026-03-01T12:00:00Z"),  // 31st day back: out
                        order("first day", "paid", 200, "2026-03-02T12:00:00Z"),
                        order("refunded", "refunded", 700, "2026-03-30T12:00:00Z"),
                        order("unreadable", "paid", 300, "yesterday")};
        state.lots = {lot("a", "g", "t", 0), lot("b", "g", "t", 0)};
        StoreWith s(state);
        // 1000 − 100 = 900 from 30 March and 200 − 20 = 180 from 2 March. The refund brings
        // nothing, and the order with an unreadable date belongs to no day.
        QCOMPARE(s.store->monthRevenue(), 900.0 + 180.0);
        QCOMPARE(s.store->periodRevenue(30), 900.0 + 180.0);
        QCOMPARE(s.store->periodRevenue(7), 900.0);
        // The three are "in", "first day" and "refunded".
        QCOMPARE(s.store->periodOrders(30), 3);  // the refunded order is an order of its day
        // The average ignores dates, so the order outside the month and the one with an unreadable
        // date both count: 2000 / 4 = 500. Only the refund is left out.
        QCOMPARE(s.store->avgCheck(), (1000.0 + 500 + 200 + 300) / 4);
        QCOMPARE(s.store->avgCheckOrders(), 4);
        QCOMPARE(s.store->avgCheckHint(), QStringLiteral("4 сделки без возвратов"));
        // Both lots have zero views here; the result is zero instead of a division by zero.
        QCOMPARE(s.store->conversion(), 0.0);

        s.store->editSettings([](Settings&) {}, false);
        AppState withViews = state;
        withViews.lots = {lot("a", "g", "t", 150), lot("b", "g", "t", 50)};
        withViews.orders = {};
        StoreWith t(withViews);
        // No orders at all must also give zero rather than divide by their number.
        QCOMPARE(t.store->avgCheck(), 0.0);
        QCOMPARE(t.store->conversion(), 0.0);
        withViews.orders = state.orders;
        StoreWith u(withViews);
        // All five orders count here, the refund and the unreadable date included: 5 / 200 × 100 =
        // 2.5 percent.
        QCOMPARE(u.store->conversion(), 5.0 / 200 * 100);
    }

    void demoRevenueIsTheStoredHistory()
    {
        // The demo's history is its own: both screens sum the same stored points, whatever orders the demo lists.
        ManualClock clock(QDateTime(QDate(2026, 3, 31), QTime(12, 0), Qt::UTC));
        AppState state = AppState::empty();
        state.orders = {order("in", "completed", 1000, "2026-03-30T12:00:00Z")};
        // Day n brings a revenue of n and one order, so a sum shows which days were taken. The
        // single order of 1000 in the state must not appear in any of the sums.
        for (int day = 1; day <= 31; ++day)
            state.stats.series.append(StatPoint{QDate(2026, 3, day).toString(Qt::ISODate), double(day), 1, 0});
        StoreWith s(state);
        // Days 2 to 31 give 33 × 30 / 2 = 495. One day more would give 496, so a period that is
        // off by one is noticed.
        QCOMPARE(s.store->periodRevenue(30), (2 + 31) * 30 / 2.0);
        QCOMPARE(s.store->monthRevenue(), s.store->periodRevenue(30));
        QCOMPARE(s.store->periodRevenue(7), double(25 + 26 + 27 + 28 + 29 + 30 + 31));
        QCOMPARE(s.store->periodOrders(14), 14);
        // A period longer than the history sums what is there, all 31 days, which makes 496.
        QCOMPARE(s.store->periodRevenue(90), (1 + 31) * 31 / 2.0);
    }

    void unknownViews_data()
    {
        QTest::addColumn<QList<bool>>("unknown");
        QTest::addColumn<std::optional<qint64>>("views");
        QTest::addColumn<QString>("conversion");
        QTest::newRow("all known") << QList<bool>{false, false} << std::optional<qint64>(200) << "2.5%";
        // A lot read from the marketplace has no view count: the total is unknown, not 150.
        QTest::newRow("one read from the marketplace") << QList<bool>{false, true} << std::optional<qint64>() << "—";
        // The sum over no lots is a known zero, unlike the unknown total above, so the conversion
        // is shown as a number even though there are five orders.
        QTest::newRow("no lots") << QList<bool>{} << std::optional<qint64>(0) << "0.0%";
    }
    void unknownViews()
    {
        QFETCH(QList<bool>, unknown);
        QFETCH(std::optional<qint64>, views);
        QFETCH(QString, conversion);
        AppState state = AppState::empty();
        for (qsizetype i = 0; i < unknown.size(); ++i) {
            // The first lot has 150 views and the second 50. The second keeps its 50 when it is
            // marked unknown, so the number must be ignored in favour of the mark.
            Lot l = lot(QString::number(i), "g", "t", i == 0 ? 150 : 50);
            l.viewsUnknown = unknown.at(i);
            state.lots.append(l);
        }
        // Five orders (a refund among them) over 200 views.
        for (const char* id : {"1", "2", "3", "4", "5"})
            state.orders.append(order(id, id == QLatin1String("4") ? "refunded" : "paid", 100, ""));
        StoreWith s(state);
        QCOMPARE(s.store->totalViews(), views);
        // The text tells an unknown value, shown as a dash, from a real zero.
        QCOMPARE(s.store->conversionText(), conversion);
    }

    void dialogOrder_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("found");
        // The message names another existing order, yet the dialog's own one wins.
        QTest::newRow("the dialog's own order") << "AAA111" << QStringList{"Заказ #BBB222 оплачен"} << "AAA111";
        // The marketplace's dialogs carry no order; its notices name it.
        QTest::newRow("named by a message")
            << "" << QStringList{"Покупатель оплатил заказ #BBB222. Dota 2"} << "BBB222";
        QTest::newRow("the newest naming message")
            << "" << QStringList{"#AAA111 оплачен", "#BBB222 оплачен"} << "BBB222";
        // A code that matches no stored order does not end the search; the next code in the same
        // message is tried.
        QTest::newRow("unknown code, then a known one in the same text")
            << "" << QStringList{"#ZZZ999 и #AAA111"} << "AAA111";
        QTest::newRow("own order unknown, a message names a known one")
            << "QQQ000" << QStringList{"#AAA111"} << "AAA111";
        // None of the three names an order: the first has no code, the second names no stored
        // order, and in the third a space parts the sign from the code.
        QTest::newRow("no order named") << "" << QStringList{"цена?", "#тег", "# AAA111"} << "";
    }
    void dialogOrder()
    {
        QFETCH(QString, orderId);
        QFETCH(QStringList, messages);
        QFETCH(QString, found);
        AppState state = AppState::empty();
        Chat c = chat("n1", "Анна", "2026-03-01T10:00:00Z");
        c.orderId = orderId;
        state.chats = {c};
        state.orders = {order("AAA111", "paid", 100, ""), order("BBB222", "paid", 200, "")};
        // Numbers rise in the order of the list, so the last text of a row is also the newest
        // message.
        qint64 id = 0;
        for (const QString& text : messages) {
            Message m;
            m.id = ++id;
            m.text = text;
            state.messages[QStringLiteral("n1")].append(m);
        }
        StoreWith s(state);
        // From here on the name "order" means this result and hides the helper function used a few
        // lines above.
        const std::optional<Order> order = s.store->dialogOrder(QStringLiteral("n1"));
        QCOMPARE(order ? order->id : QString(), found);
    }

    void accent_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known") << "rose" << "rose";
        // An accent outside the known set is replaced by the default when it is read. Names are
        // compared with their case, so "Sky" gets the default too.
        QTest::newRow("unknown falls back") << "purple" << "funpay";
        QTest::newRow("case matters") << "Sky" << "funpay";
    }

    void accent()
    {
        QFETCH(QString, accent);
        QFETCH(QString, expected);
        AppState state = AppState::empty();
        state.settings.accent = accent;
        StoreWith s(state);
        QCOMPARE(s.store->accountAccent(), expected);
    }

    void seriesOfThirtyDays()
    {
        // Local noon in Berlin; the days are the machine's calendar days.
        ManualClock clock(QDateTime(QDate(2026, 3, 31), QTime(12, 0), Qt::LocalTime).toUTC());
        // The series has a point for each day even without orders. Thirty days ending on 31 March
        // start on 2 March. In Berlin the clocks go forward on 29 March, inside this range, so the
        // days have to be counted by the calendar and not as blocks of 24 hours.
        const QList<StatPoint> empty = AppStore::series({});
        QCOMPARE(empty.size(), 30);
        QCOMPARE(empty.first().date, QStringLiteral("2026-03-02"));
        QCOMPARE(empty.last().date, QStringLiteral("2026-03-31"));
        for (const StatPoint& p : empty)
            QVERIFY(p.revenue == 0 && p.orders == 0 && p.base == 0);

        // Builds the UTC text for a local time. Midnight on 31 March in Berlin is 22:00 UTC on 30
        // March, so grouping by the date in the text would put that order on the wrong day.
        const auto localIso = [](int day, int hour, int minute) {
            return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime).toUTC().toString(Qt::ISODate);
        };
        const QList<StatPoint> points = AppStore::series({order("1", "paid", 100, localIso(31, 0, 0)),
                                                          order("2", "refunded", 100, localIso(31, 23, 59)),
                                                          order("3", "paid", 50, localIso(30, 23, 59)),
                                                          order("4", "paid", 50, localIso(1, 12, 0)),
                                                          order("5", "paid", 50, "bad")});
        // The first and the last minute of the local day both belong to it. The refunded order is
        // counted but adds no revenue: 100 − 10 = 90.
        QCOMPARE(points.last().orders, 2);
        QCOMPARE(points.last().revenue, 90.0);
        // Index 29 is today, so 28 is 30 March: one order at 50 − 5 = 45.
        QCOMPARE(points.at(28).orders, 1);
        QCOMPARE(points.at(28).revenue, 45.0);
        qint64 total = 0;
        for (const StatPoint& p : points)
            total += p.orders;
        // Orders 1, 2 and 3. The order of 1 March is one day too old, and the one with an
        // unreadable date is left out rather than put on some day.
        QCOMPARE(total, 3);
    }

    void toastHidesAfterTheLastNotice()
    {
        ManualClock clock;
        StoreWith s(AppState::empty());
        QSignalSpy changes(s.store.get(), &AppStore::toastChanged);
        s.store->notify("первый", "key.fill", Tint::green);
        QCOMPARE(s.store->toast(), std::optional<QString>("первый"));
        clock.advance(1000ms);
        s.store->notify("второй", "percent", Tint::amber);
        QCOMPARE(s.store->toast(), std::optional<QString>("второй"));
        QCOMPARE(s.store->toastIcon(), QStringLiteral("percent"));
        QCOMPARE(s.store->toastTint(), Tint::amber);
        // A toast stays for 2600 ms from the latest notice. The first one was given 1000 ms
        // earlier, so its own time would have run out within this step and hidden the second.
        clock.advance(2599ms);
        QVERIFY(s.store->toast());
        clock.advance(1ms);
        QVERIFY(!s.store->toast());
        // Two notices and one hiding. A timer left over from the first notice would have added
        // another change.
        QCOMPARE(changes.size(), 3);
    }

    // Equal text still counts as a new notice. 4000 ms after the first one the toast is visible,
    // because only 2000 ms have passed since the second; after another 600 ms its 2600 ms are
    // over.
    void sameTextRestartsTheTimer()
    {
        ManualClock clock;
        StoreWith s(AppState::empty());
        s.store->notify("готово", "checkmark.circle.fill", Tint::green);
        clock.advance(2000ms);
        s.store->notify("готово", "checkmark.circle.fill", Tint::green);
        clock.advance(2000ms);
        QVERIFY(s.store->toast());
        clock.advance(600ms);
        QVERIFY(!s.store->toast());
    }
};

// The tests need timers and signals but no windows, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestStoreViews)
#include "TestStoreViews.moc"
