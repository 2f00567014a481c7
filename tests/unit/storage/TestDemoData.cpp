// The shipped demo data, as the build wrote it from its template of relative times: it decodes,
// it holds what every screen needs, its records point at each other correctly, and every time in
// it lies in the month before the build, so the statistics and the relative ages mean something.

#include "TestPaths.h"
#include "model/AppState.h"
#include "model/Fmt.h"
#include "model/StateReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// Loads the built demo.json once, then has the other tests read the decoded state and the file's
// modification time, which serves as the moment of the build. A table of counts sets the least
// amount of data the screens need. Further tests follow the ids between dialogs, messages, lots,
// orders and stock, recompute fees and totals, and put limits on the times. The limits are
// measured from the file and not from the current clock, so an old build is judged like a fresh
// one.
const QString demoPath = QStringLiteral(TARVELLO_BUNDLE_BUILD_DIR "/demo.json");

// Accepts a # with six hex digits in either case: "#1a2B3c" passes, while the short "#abc" and an
// eight-digit form with alpha do not.
bool isHexColour(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^#[0-9A-Fa-f]{6}$)"));
    return form.match(text).hasMatch();
}

// A time as the program itself writes it: UTC, whole seconds, trailing "Z". Anything else
// (a marker the generator let through, a local time) gives an invalid value.
QDateTime readWrittenTime(const QString& text)
{
    // The shape is checked before the parser sees the text, so "2026-03-01T14:05:09.5Z" is turned
    // away whatever Fmt::parse would make of it. A text of the right shape that the parser refuses
    // ends as an invalid value too.
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)"));
    if (!form.match(text).hasMatch())
        return {};
    return Fmt::parse(text).value_or(QDateTime());
}

// Gives a null date for a wrong shape and also for a day the calendar lacks: "2026-02-30" matches
// the pattern, but fromString rejects it.
QDate readDay(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d\d-\d\d$)"));
    if (!form.match(text).hasMatch())
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// QtTest calls initTestCase first and runs none of the tests if it fails, so they use m_state and
// m_built without checking them again. The tests only read both, which keeps them independent of
// their order.
class TestDemoData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(demoPath);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(demoPath + QStringLiteral(": ") + file.errorString()));
        QString error;
        const QByteArray bytes = file.readAll();
        // The tree decoder goes first because it explains a failure through error. The quick
        // reader is then asked only whether it takes the same bytes, and its result is not kept.
        const auto state = AppState::decode(bytes, &error);
        QVERIFY2(state, qPrintable(QStringLiteral("the demo data does not decode: ") + error));
        // Every start without a state file reads it: a key the quick reader does not know would
        // send each of them down the slow path.
        QVERIFY2(StateReader::read(bytes), "the demo data is left to the tree decoder");
        m_state = *state;
        // The generator resolves every marker against the moment it runs, just before it writes.
        m_built = QFileInfo(demoPath).lastModified().toUTC();
        QVERIFY(m_built.isValid());
    }

    void isADemoStateWithoutSecrets()
    {
        QCOMPARE(m_state.mode, QStringLiteral("demo"));
        QVERIFY2(!m_state.settings.theme, "the theme follows the user's choice, the demo must not force one");
        QVERIFY2(m_state.settings.autobump.lastRunAt, "the raising card shows when it last ran");
        QVERIFY2(m_state.settings.notifications_channel.telegram.isEmpty(), "a bot token never lives in the state");
        QVERIFY(!m_state.account.username.isEmpty());
        QVERIFY(isHexColour(m_state.account.color));
    }

    // Each row pairs a count from the shared state with the smallest number accepted, and the test
    // function just compares the two. The limits are minima, so the demo data can grow without a
    // change here.
    void holdsWhatEveryScreenShows_data()
    {
        QTest::addColumn<qsizetype>("actual");
        QTest::addColumn<qsizetype>("minimum");

        const AppState& s = m_state;
        // The cast matters: a table row checks the type of each value against its column, and the
        // difference type count_if returns need not be the same type as qsizetype.
        const auto count = [](const auto& list, auto pred) {
            return qsizetype(std::count_if(list.begin(), list.end(), pred));
        };
        const auto countChats = [&](auto pred) { return count(s.chats, pred); };
        const auto countLots = [&](auto pred) { return count(s.lots, pred); };
        const auto countOrders = [&](auto pred) { return count(s.orders, pred); };

        QTest::newRow("dialogs") << s.chats.size() << qsizetype(12);
        QTest::newRow("support dialog") << countChats([](const Chat& c) { return c.isSupport(); }) << qsizetype(1);
        QTest::newRow("pinned dialogs") << countChats([](const Chat& c) { return c.pinned; }) << qsizetype(2);
        QTest::newRow("unread dialogs") << countChats([](const Chat& c) { return c.unread > 0; }) << qsizetype(2);
        QTest::newRow("dialogs about a game")
            << countChats([](const Chat& c) { return !c.game.isEmpty(); }) << qsizetype(10);
        QTest::newRow("dialogs with an order")
            << countChats([](const Chat& c) { return !c.orderId.isEmpty(); }) << qsizetype(5);

        for (const QString& kind : {QStringLiteral("text"), QStringLiteral("order"), QStringLiteral("system")}) {
            qsizetype n = 0;
            // Messages are kept in one list per dialog, so the count for a kind is summed over all
            // the lists.
            for (const auto& list : s.messages)
                n += count(list, [&](const Message& m) { return m.kind == kind; });
            QTest::addRow("messages of kind %s", qPrintable(kind)) << n << qsizetype(1);
        }

        QSet<QString> games;
        for (const Lot& lot : s.lots)
            games.insert(lot.game);
        QTest::newRow("lots") << s.lots.size() << qsizetype(16);
        QTest::newRow("games") << qsizetype(games.size()) << qsizetype(4);
        QTest::newRow("inactive lots") << countLots([](const Lot& l) { return !l.active; }) << qsizetype(1);
        QTest::newRow("lots out of stock") << countLots([](const Lot& l) { return l.amount == 0; }) << qsizetype(1);
        // Both halves must be present: the lot is marked for automatic delivery and its id has
        // keys in stock. For a lot without a stock entry value() returns a default one, with no
        // keys, and inserts nothing.
        QTest::newRow("lots with key queues")
            << countLots([&](const Lot& l) { return l.autoDelivery && !s.stock.value(l.id).keys.isEmpty(); })
            << qsizetype(3);

        QTest::newRow("orders") << s.orders.size() << qsizetype(25);
        for (const QString& status : {QStringLiteral("paid"), QStringLiteral("delivered"), QStringLiteral("completed"),
                                      QStringLiteral("refunded"), QStringLiteral("dispute")}) {
            QTest::addRow("orders %s", qPrintable(status))
                << countOrders([&](const Order& o) { return o.status == status; }) << qsizetype(1);
        }
        // An order without a review counts neither here nor in the next row, so the two rows need
        // two different orders.
        QTest::newRow("answered reviews")
            << countOrders([](const Order& o) { return o.review && o.review->answered; }) << qsizetype(1);
        QTest::newRow("unanswered reviews")
            << countOrders([](const Order& o) { return o.review && !o.review->answered; }) << qsizetype(1);

        QTest::newRow("templates") << s.templates.size() << qsizetype(6);
        QTest::newRow("rules") << s.rules.size() << qsizetype(4);
        QTest::newRow("log entries") << s.autoLog.size() << qsizetype(8);
        for (const QString& kind : {QStringLiteral("raise"), QStringLiteral("error"), QStringLiteral("delivery"),
                                    QStringLiteral("autoreply")}) {
            QTest::addRow("log entries of kind %s", qPrintable(kind))
                << count(s.autoLog, [&](const LogEntry& e) { return e.kind == kind; }) << qsizetype(1);
        }
    }

    void holdsWhatEveryScreenShows()
    {
        QFETCH(qsizetype, actual);
        QFETCH(qsizetype, minimum);
        QVERIFY2(actual >= minimum, qPrintable(QStringLiteral("%1, want at least %2").arg(actual).arg(minimum)));
    }

    // Each number from 1 to 6 must be the hotkey of some template. The set swallows duplicates and
    // other values, so two templates on one key pass as long as no number is missing.
    void templatesCoverTheNumberedShortcuts()
    {
        QSet<QString> hotkeys;
        for (const Template& t : m_state.templates)
            hotkeys.insert(t.hotkey);
        for (int key = 1; key <= 6; ++key)
            QVERIFY2(hotkeys.contains(QString::number(key)), qPrintable(QStringLiteral("no template on %1").arg(key)));
    }

    // Checks the link both ways. Every dialog must find messages under its node and repeat the
    // last one's text and time in its own fields; the closing loop then looks for messages whose
    // node no dialog has. That loop needs the complete set of nodes, so it has to come second.
    void dialogsMatchTheirMessages()
    {
        QSet<QString> nodes;
        for (const Chat& chat : m_state.chats) {
            const QString where = QStringLiteral("dialog ") + chat.node;
            QVERIFY2(!nodes.contains(chat.node), qPrintable(where + QStringLiteral(" listed twice")));
            nodes.insert(chat.node);
            QVERIFY2(isHexColour(chat.color), qPrintable(where));

            // A node without messages gives an empty list here. The check for that must stay ahead
            // of the calls to last() and first(), which need at least one element.
            const QList<Message> messages = m_state.messages.value(chat.node);
            QVERIFY2(!messages.isEmpty(), qPrintable(where + QStringLiteral(" has no messages")));
            QCOMPARE(chat.lastMessage, messages.last().text);
            QCOMPARE(chat.lastAt, messages.last().at);

            // Made anew for each dialog: message ids have to be unique within a dialog, not across
            // dialogs.
            QSet<qint64> ids;
            for (qsizetype i = 0; i < messages.size(); ++i) {
                const Message& m = messages.at(i);
                QVERIFY2(!ids.contains(m.id), qPrintable(where + QStringLiteral(": message id %1 twice").arg(m.id)));
                ids.insert(m.id);
                // Equal times are allowed for neighbours; only a step back fails.
                if (i > 0)
                    QVERIFY2(Fmt::sortKey(messages.at(i - 1).at) <= Fmt::sortKey(m.at),
                             qPrintable(where + QStringLiteral(": messages out of order at %1").arg(m.id)));
                if (m.own) {
                    QCOMPARE(m.authorId, m_state.account.id);
                    QCOMPARE(m.author, m_state.account.username);
                } else {
                    QVERIFY2(m.authorId != m_state.account.id, qPrintable(where + QStringLiteral(": foreign own id")));
                }
            }
            // A conversation that has a history, not one burst.
            const qint64 span = Fmt::sortKey(messages.last().at) - Fmt::sortKey(messages.first().at);
            // The keys count milliseconds, so the limit is 86,400,000. A dialog from 10:00 one day
            // to 10:00 the next just passes.
            QVERIFY2(span >= 24 * 3600 * 1000LL, qPrintable(where + QStringLiteral(" spans less than a day")));
        }
        for (auto it = m_state.messages.cbegin(); it != m_state.messages.cend(); ++it)
            QVERIFY2(nodes.contains(it.key()), qPrintable(QStringLiteral("messages of unknown dialog ") + it.key()));
    }

    // Each step looks things up in a table filled before it: orders in the lots, dialogs in the
    // orders, stock in the lots. contains() is asked ahead of value(), which would return a
    // default record for an unknown id and turn a missing reference into a puzzling mismatch.
    void referencesResolve()
    {
        QHash<QString, Lot> lots;
        for (const Lot& lot : m_state.lots) {
            QVERIFY2(!lots.contains(lot.id), qPrintable(QStringLiteral("lot id twice: ") + lot.id));
            lots.insert(lot.id, lot);
        }
        QHash<QString, Order> orders;
        for (const Order& order : m_state.orders) {
            QVERIFY2(!orders.contains(order.id), qPrintable(QStringLiteral("order id twice: ") + order.id));
            orders.insert(order.id, order);
            QVERIFY2(lots.contains(order.lotId),
                     qPrintable(order.id + QStringLiteral(" sells unknown lot ") + order.lotId));
            QCOMPARE(order.game, lots.value(order.lotId).game);
        }
        for (const Chat& chat : m_state.chats) {
            if (chat.orderId.isEmpty())
                continue;
            QVERIFY2(orders.contains(chat.orderId),
                     qPrintable(chat.node + QStringLiteral(" points at unknown order ") + chat.orderId));
            // The order sheet finds the buyer's dialog by name.
            if (!chat.isSupport())
                QCOMPARE(orders.value(chat.orderId).buyer, chat.name);
        }
        // Checked in one direction only: stock needs a lot with automatic delivery, but such a lot
        // may have no stock at all.
        for (auto it = m_state.stock.cbegin(); it != m_state.stock.cend(); ++it) {
            QVERIFY2(lots.contains(it.key()), qPrintable(QStringLiteral("stock of unknown lot ") + it.key()));
            QVERIFY2(lots.value(it.key()).autoDelivery, qPrintable(it.key() + QStringLiteral(" queues keys unmarked")));
        }
    }

    void ordersCarryTheTenPercentFee()
    {
        for (const Order& order : m_state.orders) {
            // Without this a price of 0 with a fee of 0 would satisfy the check below.
            QVERIFY2(order.price > 0, qPrintable(order.id));
            // The tolerance covers rounding to hundredths. A tenth of 149.99 is 14.999, so a fee
            // of 15.00 passes, being off by 0.001, and 14.99 fails, being off by 0.009.
            QVERIFY2(
                qAbs(order.fee - order.price * 0.1) < 0.005,
                qPrintable(QStringLiteral("%1: fee %2 of price %3").arg(order.id).arg(order.fee).arg(order.price)));
        }
    }

    // The month's revenue and the chart need orders spread over the whole month, not one week.
    void ordersSpreadOverTheMonth()
    {
        const QDateTime cutOff = m_built.addSecs(-30 * 24 * 3600);
        // Starts at the build and can only move back. With no orders it would stay there, and the
        // three-week check would fail rather than pass on nothing.
        QDateTime oldest = m_built;
        QSet<QDate> days;
        for (const Order& order : m_state.orders) {
            const QDateTime at = readWrittenTime(order.createdAt);
            QVERIFY2(at > cutOff, qPrintable(order.id + QStringLiteral(" is older than 30 days")));
            oldest = std::min(oldest, at);
            // Days are taken in UTC, and several orders on one day count once, so fifteen orders
            // on a single day do not meet the limit below.
            days.insert(at.toUTC().date());
        }
        QVERIFY2(oldest < m_built.addDays(-21), "the oldest order should be three weeks old or more");
        QVERIFY2(days.size() >= 15, qPrintable(QStringLiteral("orders on only %1 days").arg(days.size())));
    }

    // Looks at the series in three steps: thirty consecutive days with no negative figures, a last
    // day next to the build's, and totals that agree with the order list.
    void statsSeriesEndsOnTheBuildDay()
    {
        const QList<StatPoint>& series = m_state.stats.series;
        QCOMPARE(series.size(), 30);
        for (qsizetype i = 0; i < series.size(); ++i) {
            const QDate day = readDay(series.at(i).date);
            QVERIFY2(day.isValid(), qPrintable(series.at(i).date));
            // A step of exactly one day rules out gaps, repeats and reversed order, also across a
            // month's end: 2026-02-28 to 2026-03-01 is 1.
            if (i > 0)
                QCOMPARE(readDay(series.at(i - 1).date).daysTo(day), 1);
            QVERIFY(series.at(i).revenue >= 0);
            QVERIFY(series.at(i).orders >= 0);
            QVERIFY(series.at(i).base >= 0);
        }
        // The build and this test may run in different time zones: allow the day on either side.
        const qint64 lag = readDay(series.last().date).daysTo(m_built.toLocalTime().date());
        QVERIFY2(qAbs(lag) <= 1, qPrintable(series.last().date));

        // The statistics screen and the orders screen tell the same story.
        double revenue = 0;
        qint64 count = 0;
        for (const StatPoint& p : series) {
            revenue += p.revenue;
            count += p.orders;
        }
        // Refunded orders earn nothing but still count as orders: the sum leaves them out, while
        // the number compared below includes them. An order of 500 with a fee of 50 adds 450.
        double net = 0;
        for (const Order& order : m_state.orders) {
            if (order.status != QStringLiteral("refunded"))
                net += order.price - order.fee;
        }
        QCOMPARE(count, qint64(m_state.orders.size()));
        QVERIFY2(qAbs(revenue - net) < 1, qPrintable(QStringLiteral("series %1, orders %2").arg(revenue).arg(net)));
    }

    // One row per time, named after its record, so a failure says which entry to correct in the
    // data.
    void everyTimeIsWithinTheMonthBeforeTheBuild_data()
    {
        QTest::addColumn<QString>("text");
        const AppState& s = m_state;
        // The name is passed through %s because addRow reads its first argument as a printf
        // format, where a percent sign in a name would be taken for a placeholder.
        const auto add = [](const QString& where, const QString& text) {
            QTest::addRow("%s", qPrintable(where)) << text;
        };
        // A missing time becomes an empty text, which then fails as not being a written time
        // instead of dropping out of the table.
        add(QStringLiteral("autobump.lastRunAt"), s.settings.autobump.lastRunAt.value_or(QString()));
        for (const Chat& c : s.chats)
            add(QStringLiteral("chat %1 lastAt").arg(c.node), c.lastAt);
        for (auto it = s.messages.cbegin(); it != s.messages.cend(); ++it) {
            for (const Message& m : it.value())
                add(QStringLiteral("message %1/%2").arg(it.key()).arg(m.id), m.at);
        }
        for (const Lot& l : s.lots) {
            add(QStringLiteral("lot %1 raisedAt").arg(l.id), l.raisedAt);
            add(QStringLiteral("lot %1 createdAt").arg(l.id), l.createdAt);
        }
        for (const Order& o : s.orders)
            add(QStringLiteral("order %1").arg(o.id), o.createdAt);
        for (qsizetype i = 0; i < s.autoLog.size(); ++i)
            add(QStringLiteral("log entry %1").arg(i), s.autoLog.at(i).at);
    }

    void everyTimeIsWithinTheMonthBeforeTheBuild()
    {
        QFETCH(QString, text);
        const QDateTime at = readWrittenTime(text);
        QVERIFY2(at.isValid(), qPrintable(QStringLiteral("not a written time: \"%1\"").arg(text)));
        // A little slack for file systems that keep modification times in whole seconds.
        QVERIFY2(at <= m_built.addSecs(2), qPrintable(text + QStringLiteral(" lies after the build")));
        // One day wider than the limit for orders, which have to be younger than 30 days.
        QVERIFY2(at >= m_built.addDays(-31), qPrintable(text + QStringLiteral(" is more than 31 days old")));
    }

    // Compares neighbours only, which is enough for the whole list. Entries with the same time may
    // stand in either order.
    void logIsNewestFirst()
    {
        for (qsizetype i = 1; i < m_state.autoLog.size(); ++i)
            QVERIFY2(Fmt::sortKey(m_state.autoLog.at(i - 1).at) >= Fmt::sortKey(m_state.autoLog.at(i).at),
                     qPrintable(QStringLiteral("entry %1 is newer than the one above it").arg(i)));
    }

private:
    AppState m_state;
    // The modification time of demo.json in UTC. Copying the file without keeping its time would
    // move every limit derived from it.
    QDateTime m_built;
};

QTEST_GUILESS_MAIN(TestDemoData)
#include "TestDemoData.moc"
