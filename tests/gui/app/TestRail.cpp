// The navigation rail on real widgets: the unread badge, current and hovered items, the account
// button and the bell, all driven through the store.

#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include "app/AccountButton.h"
#include "app/DemoMark.h"
#include "app/Rail.h"
#include "app/RailItem.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets Qt Test carry an AppSection in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(AppSection)

namespace {

// Builds a dialog whose name follows from its node and whose time is fixed, so dialogs differ by
// node and unread count alone.
Chat chat(const QString& node, qint64 unread)
{
    Chat c;
    c.node = node;
    c.name = QStringLiteral("Покупатель ") + node;
    c.lastAt = QStringLiteral("2026-03-01T10:00:00Z");
    c.unread = unread;
    return c;
}

// Nodes are numbered from 1000 by position in the list: {0, 2} gives dialog "1000" with nothing
// unread and "1001" with two. Tests that address a dialog by node rely on this numbering.
AppState stateWithUnread(const QList<qint64>& unread, const QString& userName = QStringLiteral("kirill"))
{
    AppState state = AppState::empty();
    state.account.username = userName;
    for (int i = 0; i < unread.size(); ++i)
        state.chats.append(chat(QString::number(1000 + i), unread.at(i)));
    return state;
}

// A rail on screen, bound to a store started from `state`.
struct RailFixture {
    explicit RailFixture(const AppState& state) : store(state)
    {
        host.resize(Rail::kWidth, 900);
        rail = new Rail(store, &host);
        // The host has no layout, so the rail is given its place by hand. The fixed height of 900
        // is what the position checks measure against.
        rail->setGeometry(0, 0, Rail::kWidth, 900);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    // The order of these fields matters: the temporary home exists before the store is built and
    // outlives it, and host, which owns the rail, is destroyed before the store the rail is bound
    // to.
    TemporaryDataHome home;
    StoreTestHarness store;
    QWidget host;
    Rail* rail = nullptr;
};

// Sends the enter event straight to the widget instead of moving a real pointer, so the result
// does not depend on where the cursor happens to be on the test machine.
void hover(QWidget* target)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(target, &enter);
}

// Sends the leave on its own, apart from any enter, so that a test can choose the order in which
// the two arrive.
void unhover(QWidget* target)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(target, &leave);
}

} // namespace

class TestRail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsInSectionOrder()
    {
        RailFixture f(stateWithUnread({}));
        // The four lists run in parallel: index i describes one item in all of them. At index 5,
        // for instance, Settings has the shortened label "Настр." but the full word as its
        // tooltip. A new section needs an entry in each list.
        const QList<AppSection> sections{AppSection::Chats, AppSection::Lots, AppSection::Orders,
                                         AppSection::Auto,  AppSection::Stats, AppSection::Settings};
        const QStringList labels{"Чаты", "Лоты", "Сделки", "Авто", "Графики", "Настр."};
        const QStringList tooltips{"Чаты", "Мои лоты", "Сделки", "Автоматизация", "Аналитика", "Настройки"};
        const QStringList symbols{"bubble.left.and.bubble.right.fill", "tag.fill", "cart.fill", "bolt.fill",
                                  "chart.bar.fill", "gearshape.fill"};
        // Below any valid position, so that a first item at y 0 would pass the strict comparison.
        int previousY = -1;
        for (int i = 0; i < sections.size(); ++i) {
            RailItem* item = f.rail->item(sections.at(i));
            QVERIFY(item != nullptr);
            QCOMPARE(item->label(), labels.at(i));
            QCOMPARE(item->toolTip(), tooltips.at(i));
            QCOMPARE(item->symbol(), symbols.at(i));
            QVERIFY2(item->y() > previousY, "items run top to bottom in section order");
            previousY = item->y();
        }
    }

    void unreadBadge_data()
    {
        QTest::addColumn<QList<qint64>>("unread");
        QTest::addColumn<QString>("badge");

        QTest::newRow("no dialogs") << QList<qint64>{} << "";
        // A sum of zero must give no badge at all, not the text "0".
        QTest::newRow("nothing unread") << QList<qint64>{0, 0} << "";
        QTest::newRow("one") << QList<qint64>{0, 1} << "1";
        QTest::newRow("summed over dialogs") << QList<qint64>{2, 3, 4} << "9";
        // 1000 + 234 = 1234, written without a thousands separator and without being cut to
        // something like "99+".
        QTest::newRow("large numbers in full") << QList<qint64>{1000, 234} << "1234";
        // 5000000000 is more than 4294967295, the largest unsigned 32-bit number, so a sum
        // narrowed to 32 bits anywhere on the way would show a different figure.
        QTest::newRow("beyond 32 bits") << QList<qint64>{5000000000} << "5000000000";
    }

    void unreadBadge()
    {
        QFETCH(QList<qint64>, unread);
        QFETCH(QString, badge);
        RailFixture f(stateWithUnread(unread));
        QCOMPARE(f.rail->item(AppSection::Chats)->badgeText(), badge);
    }

    // Whichever section is current, only the chats item carries the badge.
    void badgeOnlyOnChats_data()
    {
        QTest::addColumn<AppSection>("current");
        for (const AppSection section : kAllSections)
            QTest::newRow(qPrintable(rawText(section))) << section;
    }

    void badgeOnlyOnChats()
    {
        QFETCH(AppSection, current);
        // One dialog with seven unread is enough: the number must turn up on the chats item and
        // nowhere else, whichever section was selected.
        RailFixture f(stateWithUnread({7}));
        f.store.select(current);
        for (const AppSection section : kAllSections) {
            RailItem* item = f.rail->item(section);
            QCOMPARE(item->isCurrent(), section == current);
            QCOMPARE(item->badgeText(), section == AppSection::Chats ? QStringLiteral("7") : QString());
        }
    }

    // The item pointer is taken once and kept throughout, so the rail has to update the item it
    // already has; one that rebuilt its items on a change of state would break this test.
    void badgeFollowsTheStore()
    {
        RailFixture f(stateWithUnread({0, 2}));
        RailItem* chats = f.rail->item(AppSection::Chats);
        QCOMPARE(chats->badgeText(), QStringLiteral("2"));
        // Dialog "1001" is the second in the list and holds both unread messages, so reading it
        // brings the sum to zero and the badge goes.
        f.store.markRead(QStringLiteral("1001"));
        QCOMPARE(chats->badgeText(), QString());
        f.store.replaceState(stateWithUnread({1233, 1}));
        QCOMPARE(chats->badgeText(), QStringLiteral("1234"));
    }

    void clickingAnItemSelectsItsSection()
    {
        RailFixture f(stateWithUnread({}));
        // The spy is attached before the click and must count exactly one signal: a click that
        // selected the section twice would fail here even though the final section is right.
        QSignalSpy sectionChanged(&f.store, &AppStore::sectionChanged);
        QTest::mouseClick(f.rail->item(AppSection::Orders), Qt::LeftButton);
        QCOMPARE(f.store.section(), AppSection::Orders);
        QVERIFY(f.rail->item(AppSection::Orders)->isCurrent());
        QVERIFY(!f.rail->item(AppSection::Chats)->isCurrent());
        QCOMPARE(sectionChanged.size(), 1);
    }

    void hoverMarksOnlyTheItemUnderThePointer()
    {
        RailFixture f(stateWithUnread({}));
        RailItem* chats = f.rail->item(AppSection::Chats);
        RailItem* lots = f.rail->item(AppSection::Lots);
        QCOMPARE(f.rail->hovered(), std::nullopt);

        hover(lots);
        QCOMPARE(f.rail->hovered(), std::optional(AppSection::Lots));
        QVERIFY(lots->isHovered());
        QVERIFY(!chats->isHovered());

        // Moving on to the next item: the old one's leave may arrive after the new one's enter.
        hover(chats);
        // The late leave comes from an item that is no longer the hovered one, so it must not wipe
        // out the chats item's hover. A rail that cleared its hover on any leave would fail the
        // next comparison.
        unhover(lots);
        QCOMPARE(f.rail->hovered(), std::optional(AppSection::Chats));
        QVERIFY(chats->isHovered());
        QVERIFY(!lots->isHovered());

        unhover(chats);
        QCOMPARE(f.rail->hovered(), std::nullopt);
    }

    // Hovering the current item leaves its look alone; another item gets the hover tile.
    void hoverLook()
    {
        RailFixture f(stateWithUnread({}));
        RailItem* chats = f.rail->item(AppSection::Chats);
        RailItem* lots = f.rail->item(AppSection::Lots);
        // Pictures taken through the rail, so the items show on the rail's own background.
        const auto picture = [&](RailItem* item) { return f.rail->grab(item->geometry()).toImage(); };
        // Both pictures are taken before any hover, as the reference for the comparisons below.
        const QImage currentBefore = picture(chats);
        const QImage otherBefore = picture(lots);

        // Chats is the current section of a freshly started store, so this is the case of hovering
        // the current item; its picture must stay the same to the pixel.
        hover(chats);
        QCOMPARE(picture(chats), currentBefore);
        // Ends this hover before the next begins, so that the picture of lots shows one hovered
        // item.
        unhover(chats);

        hover(lots);
        const QImage otherHovered = picture(lots);
        QVERIFY(otherHovered != otherBefore);
        // The hover tile is the strong fill: sample the tile's middle left, away from the symbol.
        const QPoint inTile(int((lots->width() - RailItem::kTileWidth) / 2 + 4),
                            int(RailItem::kHeadroom + RailItem::kTileHeight / 2));
        const QColor expected = Palette::fillStrong();
        const QColor base = Palette::bgSoft();
        const QColor seen = otherHovered.pixelColor(inTile);
        // Ordinary alpha blending of one channel, b being the background and t the tile. With an
        // alpha of 0.25, a background of 1.0 and a tile of 0.6 it gives 0.75 + 0.15 = 0.9. The
        // palette's fill may be translucent, so its raw colour cannot be compared with the pixel.
        const auto blended = [&](double b, double t) { return b * (1 - expected.alphaF()) + t * expected.alphaF(); };
        // 0.02 is about five steps of an 8-bit channel, which leaves room for rounding in the
        // painting.
        QVERIFY2(qAbs(seen.redF() - blended(base.redF(), expected.redF())) < 0.02, qPrintable(seen.name()));
        QVERIFY(qAbs(seen.blueF() - blended(base.blueF(), expected.blueF())) < 0.02);
    }

    void accountButtonOpensSettings()
    {
        RailFixture f(stateWithUnread({}, QStringLiteral("kirill")));
        AccountButton* account = f.rail->accountButton();
        // The expected initial is the Latin capital K, made from the lower-case first letter of
        // the name.
        QCOMPARE(account->initial(), QStringLiteral("K"));
        QCOMPARE(account->toolTip(), QStringLiteral("Аккаунт: kirill"));
        QTest::mouseClick(account, Qt::LeftButton);
        QCOMPARE(f.store.section(), AppSection::Settings);
        QVERIFY(f.rail->item(AppSection::Settings)->isCurrent());
    }

    // Demo data is never mistaken for the seller's own: a mark by the avatar says so while the
    // state is in demo mode, and leads to the settings where the connection is made.
    void demoMarkWhileTheDataIsTheDemos()
    {
        AppState state = stateWithUnread({}, QStringLiteral("kirill"));
        state.mode = QStringLiteral("demo");
        RailFixture f(state);
        DemoMark* mark = f.rail->demoMark();
        QVERIFY(mark != nullptr);
        // isHidden() looks at the widget's own hidden flag, not at whether its window is on
        // screen.
        QVERIFY(!mark->isHidden());
        QCOMPARE(mark->text(), QStringLiteral("Демо"));
        QVERIFY(!mark->accessibleName().isEmpty());
        // A bit test, not an equality: a policy that accepts clicks as well as Tab also passes.
        QVERIFY(mark->focusPolicy() & Qt::TabFocus);
        QTest::mouseClick(mark, Qt::LeftButton);
        QCOMPARE(f.store.section(), AppSection::Settings);
        // Below the bell and above the avatar, inside the rail.
        QVERIFY(mark->geometry().top() > f.rail->bellButton()->geometry().bottom());
        QVERIFY(mark->geometry().bottom() < f.rail->accountButton()->geometry().top());
        QVERIFY(f.rail->rect().contains(mark->geometry()));

        // Starts from the store's present state and changes the mode alone, so the mark can only
        // be reacting to that.
        AppState live = f.store.state();
        live.mode = QStringLiteral("live");
        f.store.replaceState(live);
        QVERIFY(mark->isHidden());
    }

    void marksAndBellFollowWhichWorldTheDataIsIn_data()
    {
        QTest::addColumn<QString>("mode");  // the state's
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("demoMark");
        QTest::addColumn<bool>("offlineMark");
        QTest::addColumn<bool>("bell");
        QTest::newRow("demo") << "demo" << false << true << false << true;
        // The bell goes as soon as the mode is "live", connected or not; the connection decides
        // only whether the offline mark shows.
        QTest::newRow("live, connected") << "live" << true << false << false << false;
        // A start on an earlier session's data: it does not pass for connected, and no made-up
        // message can go into a real buyer's dialog.
        QTest::newRow("live data, not connected") << "live" << false << false << true << false;
    }
    void marksAndBellFollowWhichWorldTheDataIsIn()
    {
        QFETCH(QString, mode);
        QFETCH(bool, connected);
        QFETCH(bool, demoMark);
        QFETCH(bool, offlineMark);
        QFETCH(bool, bell);
        AppState state = stateWithUnread({0, 1});
        state.mode = mode;
        RailFixture f(state);
        // goLive() comes after the rail is built, so the connected row also proves that a rail
        // already on screen follows the change.
        if (connected)
            f.store.goLive();
        QCOMPARE(!f.rail->demoMark()->isHidden(), demoMark);
        QCOMPARE(!f.rail->offlineMark()->isHidden(), offlineMark);
        QCOMPARE(!f.rail->bellButton()->isHidden(), bell);
        DemoMark* offline = f.rail->offlineMark();
        // Checked in every row, so the name must be set even while the mark is hidden.
        QCOMPARE(offline->accessibleName(), QStringLiteral("Не подключено · данные прошлого сеанса"));
        if (offlineMark) {
            QVERIFY(f.rail->rect().contains(offline->geometry()));
            QTest::mouseClick(offline, Qt::LeftButton);
            QCOMPARE(f.store.section(), AppSection::Settings);
            // Connecting takes the mark away.
            f.store.goLive();
            QVERIFY(offline->isHidden());
        }
    }

    void accountInitial_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("initial");

        QTest::newRow("empty") << "" << "";
        QTest::newRow("latin") << "kirill" << "K";
        QTest::newRow("cyrillic") << "ёжик" << "Ё";
        // A digit has no capital form and is kept as it is.
        QTest::newRow("digit") << "7seller" << "7";
        // The letter and its accent are two code points but one visible character. Both must be
        // kept, and raising the case must not drop the accent.
        QTest::newRow("combining mark stays with its letter") << QStringLiteral("e\u0301clair") << QStringLiteral("E\u0301");
        // Outside the basic plane, so a QString holds it as two code units; taking just the first
        // unit would leave half a character.
        QTest::newRow("emoji is one character") << QStringLiteral("\U0001F600shop") << QStringLiteral("\U0001F600");
    }

    void accountInitial()
    {
        QFETCH(QString, userName);
        QFETCH(QString, initial);
        RailFixture f(stateWithUnread({}, userName));
        QCOMPARE(f.rail->accountButton()->initial(), initial);
        QCOMPARE(f.rail->accountButton()->toolTip(), QStringLiteral("Аккаунт: ") + userName);
    }

    void bellSimulatesAnIncomingMessage()
    {
        RailFixture f(stateWithUnread({0, 0}));
        StyledButton* bell = f.rail->bellButton();
        QCOMPARE(bell->symbol(), QStringLiteral("bell.badge"));
        QCOMPARE(bell->toolTip(), QStringLiteral("Смоделировать входящее сообщение"));
        QTest::mouseClick(bell, Qt::LeftButton);
        QVERIFY(f.store.toast().has_value());
        // The comparison stops before the sender's name, so it holds whichever of the two dialogs
        // the message goes to.
        QVERIFY(f.store.toast()->startsWith(QStringLiteral("Новое сообщение от ")));
    }

    // QRect::bottom() is the last row inside the rectangle, one less than y plus height, hence the
    // extra 1 subtracted below. An avatar 32 high at y 852 has its bottom at 883, and 900 - 883 -
    // 1 = 16.
    void railGeometry()
    {
        RailFixture f(stateWithUnread({}));
        QCOMPARE(f.rail->width(), 78);
        // The account avatar sits 16 points above the bottom edge.
        QCOMPARE(f.rail->height() - f.rail->accountButton()->geometry().bottom() - 1, 16);
        QCOMPARE(f.rail->accountButton()->size(), QSize(32, 32));
    }
};

QTEST_MAIN(TestRail)
#include "TestRail.moc"
