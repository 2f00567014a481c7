// What a live reading of lots and orders keeps of the client's own knowledge, and which lot an
// order is for by its title.

#include "store/LiveMerge.h"
#include "store/LotMatch.h"

#include <QTest>

namespace {

Lot lot(const QString& id, const QString& game, const QString& title)
{
    Lot l;
    l.id = id;
    l.game = game;
    l.title = title;
    return l;
}

const QList<Lot> kShop = {
    lot(QStringLiteral("1"), QStringLiteral("Steam"), QStringLiteral("Ключ Steam «Премиум»")),
    lot(QStringLiteral("2"), QStringLiteral("Genshin Impact"), QStringLiteral("Благословение полой луны")),
    lot(QStringLiteral("3"), QStringLiteral("Genshin Impact"), QStringLiteral("Аккаунт AR 58")),
    lot(QStringLiteral("4"), QStringLiteral("Genshin Impact"), QStringLiteral("Аккаунт AR 58")),
};

Order order(const QString& id, const QString& title, const QString& status = QStringLiteral("paid"))
{
    Order o;
    o.id = id;
    o.lotId = QStringLiteral("/orders/") + id + u'/';  // as the orders reader fills it
    o.title = title;
    o.status = status;
    o.price = 100;
    o.createdAt = QStringLiteral("2026-03-01T12:00:00Z");
    return o;
}

}  // namespace

class TestLiveMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titleMatch_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lotId");  // empty: no lot
        QTest::addColumn<QString>("game");
        QTest::newRow("exact title") << "Ключ Steam «Премиум»"
                                     << "1"
                                     << "Steam";
        QTest::newRow("title with pieces") << "Благословение полой луны, 3 шт."
                                           << "2"
                                           << "Genshin Impact";
        QTest::newRow("pieces after a no-break space") << "Благословение полой луны, 12\u00a0шт."
                                                       << "2"
                                                       << "Genshin Impact";
        QTest::newRow("two lots with the same title") << "Аккаунт AR 58"
                                                      << ""
                                                      << "";
        QTest::newRow("no lot") << "Пополнение баланса"
                                << ""
                                << "";
        QTest::newRow("more words than the title are another lot") << "Ключ Steam «Премиум» + бонус"
                                                                   << ""
                                                                   << "";
    }
    void titleMatch()
    {
        QFETCH(QString, title);
        QFETCH(QString, lotId);
        QFETCH(QString, game);

        const Order merged = LiveMerge::order(order(QStringLiteral("AAAA0001"), title), nullptr, LotMatch(kShop));

        QCOMPARE(merged.lotId, lotId);
        QCOMPARE(merged.game, game);
        QCOMPARE(LotMatch::lotFor(title, kShop).has_value(), !lotId.isEmpty());
    }

    // A re-read keeps what only the client knows and takes the rest from the page.
    void ordersReReadByIdKeepTheClientsFields()
    {
        Order known = LiveMerge::order(order(QStringLiteral("OLD00001"), QStringLiteral("Ключ Steam «Премиум»")),
                                       nullptr, LotMatch(kShop));
        known.review = Review{5, QStringLiteral("Отлично"), true};
        Order gone = order(QStringLiteral("GONE0001"), QStringLiteral("Пополнение"), QStringLiteral("completed"));
        const QList<Order> stored{known, gone};
        // The page: a new order first, the known one completed now (its lot since renamed, so
        // its title fits no lot), and the same new order listed twice.
        Order completed = order(QStringLiteral("OLD00001"), QStringLiteral("Ключ Steam «Премиум» (старый)"),
                                QStringLiteral("completed"));
        completed.createdAt = QStringLiteral("2026-03-01T13:00:00Z");  // the reading's time: no date on the page
        const Order fresh = order(QStringLiteral("NEW00001"), QStringLiteral("Аккаунт AR 58"));

        const LiveMerge::OrderChanges changes = LiveMerge::orders(stored, {fresh, completed, fresh}, kShop);

        QCOMPARE(changes.added.size(), 1);
        QCOMPARE(changes.added.constFirst().id, QStringLiteral("NEW00001"));
        QCOMPARE(changes.added.constFirst().lotId, QString());  // two lots read the same
        QCOMPARE(changes.merged.size(), 3);
        QCOMPARE(changes.merged.at(0).id, QStringLiteral("NEW00001"));
        const Order& merged = changes.merged.at(1);
        QCOMPARE(merged.status, QStringLiteral("completed"));
        QCOMPARE(merged.review, known.review);
        QCOMPARE(merged.lotId, QStringLiteral("1"));  // the earlier match stands
        QCOMPARE(merged.game, QStringLiteral("Steam"));
        QCOMPARE(merged.createdAt, known.createdAt);
        QCOMPARE(changes.merged.at(2), gone);  // no longer on the page: kept as it was
        QCOMPARE(changes.statusChanged.size(), 1);
        QCOMPARE(changes.statusChanged.constFirst().first.status, QStringLiteral("paid"));
        QCOMPARE(changes.statusChanged.constFirst().second.status, QStringLiteral("completed"));
    }

    void lotsKeepTheSellersMarks()
    {
        Lot marked = kShop.at(0);
        marked.autoDelivery = true;
        marked.views = 120;
        marked.sold = 7;
        marked.raisedAt = QStringLiteral("2026-03-01T09:00:00Z");
        Lot unmarked = kShop.at(1);
        unmarked.autoDelivery = false;
        // The page: new prices, the site's own delivery flag on the second, and a lot never seen.
        Lot page1 = kShop.at(0);
        page1.price = 555;
        page1.autoDelivery = false;
        Lot page2 = kShop.at(1);
        page2.autoDelivery = true;
        Lot page3 = kShop.at(2);
        page3.autoDelivery = true;

        const QList<Lot> merged = LiveMerge::lots({page1, page2, page3}, {marked, unmarked});

        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged.at(0).price, 555.0);
        QVERIFY(merged.at(0).autoDelivery);
        QCOMPARE(merged.at(0).views, 120);
        QCOMPARE(merged.at(0).sold, 7);
        QCOMPARE(merged.at(0).raisedAt, marked.raisedAt);
        QVERIFY(!merged.at(1).autoDelivery);  // the seller's choice, not the page's
        QVERIFY(merged.at(2).autoDelivery);   // a new lot starts as the page says
    }
};

QTEST_GUILESS_MAIN(TestLiveMerge)
#include "TestLiveMerge.moc"
