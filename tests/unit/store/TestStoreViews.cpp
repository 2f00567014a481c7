// The store's start-up choices, derived views and toast.

#include "ManualClock.h"
#include "StateFixtures.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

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
    explicit StoreWith(const AppState& state, QStringList extra = {})
    {
        Storage::save(state);
        store = std::make_unique<AppStore>(QStringList{"tarvello"} + extra);
    }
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
        QTest::newRow("unknown section") << QStringList{"--section", "Lots"} << AppSection::Chats << "-";
        QTest::newRow("first occurrence") << QStringList{"--section", "stats", "--section", "auto"}
                                          << AppSection::Stats << "-";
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
        QVERIFY(!Storage::readStateFile().state->settings.theme);
        s.store->persist();
        clock.advance(150ms);
        QCOMPARE(Storage::readStateFile().state->settings.theme, std::optional<QString>("dark"));
    }

    void firstDialogIsSelected()
    {
        StoreWith s(dialogs());
        QCOMPARE(s.store->selectedChat(), std::optional<QString>("a"));
        QCOMPARE(s.store->activeChat()->name, QStringLiteral("Анна"));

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
        QTest::newRow("capitals find lower case") << ChatFilter::All << "ГДЕ" << QStringList{"b", "e"};
        QTest::newRow("search by name") << ChatFilter::All << "вер" << QStringList{"c"};
        QTest::newRow("one space") << ChatFilter::All << " " << QStringList{"b", "e", "a"};
        QTest::newRow("unread and search") << ChatFilter::Unread << "ключ" << QStringList{"e"};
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
        QCOMPARE(s.store->unreadTotal(), 6);
    }

    // What the list keeps per dialog to search and order by is made again when the dialog changes.
    void chatListFollowsChangedDialogs()
    {
        StoreWith s(dialogs());
        s.store->setSearch(QStringLiteral("ключ"));
        QCOMPARE(nodes(s.store->chats()), (QStringList{"e", "a"}));
        s.store->editChat("a", [](Chat& c) { c.lastMessage = QStringLiteral("Спасибо"); });
        QCOMPARE(nodes(s.store->chats()), QStringList{"e"});
        s.store->editChat("b", [](Chat& c) { c.name = QStringLiteral("КЛЮЧНИК"); });
        QCOMPARE(nodes(s.store->chats()), (QStringList{"b", "e"}));
        s.store->editChat("e", [](Chat& c) { c.lastAt = QStringLiteral("2026-03-01T14:00:00Z"); });
        QCOMPARE(nodes(s.store->chats()), (QStringList{"e", "b"}));
        s.store->setSearch(QString());
        QCOMPARE(nodes(s.store->chats()), (QStringList{"d", "c", "e", "b", "a"}));
    }

    void equalTimesKeepStoredOrder()
    {
        AppState state = AppState::empty();
        state.chats = {chat("x", "X", "bad"), chat("y", "Y", "2026-01-01T00:00:00Z"), chat("z", "Z", "also bad"),
                       chat("w", "W", "2026-01-01T00:00:00Z")};
        StoreWith s(state);
        QCOMPARE(nodes(s.store->chats()), (QStringList{"y", "w", "x", "z"}));
    }

    void lotsByGame()
    {
        AppState state = AppState::empty();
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
        QCOMPARE(dota, (QStringList{"4", "6", "5", "2"}));
    }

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
        ManualClock clock(QDateTime(QDate(2026, 3, 31), QTime(12, 0), Qt::UTC));
        AppState state = AppState::empty();
        state.orders = {order("in", "completed", 1000, "2026-03-30T12:00:00Z"),
                        order("edge", "paid", 500, "2026-03-01T12:00:00Z"),  // exactly 30 days: out
                        order("just in", "paid", 200, "2026-03-01T12:00:01Z"),
                        order("refunded", "refunded", 700, "2026-03-30T12:00:00Z"),
                        order("unreadable", "paid", 300, "yesterday")};
        state.lots = {lot("a", "g", "t", 0), lot("b", "g", "t", 0)};
        StoreWith s(state);
        QCOMPARE(s.store->monthRevenue(), 900.0 + 180.0);
        QCOMPARE(s.store->avgCheck(), (1000.0 + 500 + 200 + 300) / 4);
        QCOMPARE(s.store->conversion(), 0.0);

        s.store->editSettings([](Settings&) {}, false);
        AppState withViews = state;
        withViews.lots = {lot("a", "g", "t", 150), lot("b", "g", "t", 50)};
        withViews.orders = {};
        StoreWith t(withViews);
        QCOMPARE(t.store->avgCheck(), 0.0);
        QCOMPARE(t.store->conversion(), 0.0);
        withViews.orders = state.orders;
        StoreWith u(withViews);
        QCOMPARE(u.store->conversion(), 5.0 / 200 * 100);
    }

    void accent_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known") << "rose" << "rose";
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
        const QList<StatPoint> empty = AppStore::series({});
        QCOMPARE(empty.size(), 30);
        QCOMPARE(empty.first().date, QStringLiteral("2026-03-02"));
        QCOMPARE(empty.last().date, QStringLiteral("2026-03-31"));
        for (const StatPoint& p : empty)
            QVERIFY(p.revenue == 0 && p.orders == 0 && p.base == 0);

        const auto localIso = [](int day, int hour, int minute) {
            return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime).toUTC().toString(Qt::ISODate);
        };
        const QList<StatPoint> points = AppStore::series({order("1", "paid", 100, localIso(31, 0, 0)),
                                                          order("2", "refunded", 100, localIso(31, 23, 59)),
                                                          order("3", "paid", 50, localIso(30, 23, 59)),
                                                          order("4", "paid", 50, localIso(1, 12, 0)),
                                                          order("5", "paid", 50, "bad")});
        QCOMPARE(points.last().orders, 2);
        QCOMPARE(points.last().revenue, 90.0);
        QCOMPARE(points.at(28).orders, 1);
        QCOMPARE(points.at(28).revenue, 45.0);
        qint64 total = 0;
        for (const StatPoint& p : points)
            total += p.orders;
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
        clock.advance(2599ms);
        QVERIFY(s.store->toast());
        clock.advance(1ms);
        QVERIFY(!s.store->toast());
        QCOMPARE(changes.size(), 3);
    }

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

QTEST_GUILESS_MAIN(TestStoreViews)
#include "TestStoreViews.moc"
