// The request budget on its own, in virtual time: when queued requests may leave, in which order,
// and that a closed budget lets nothing through.

#include "ManualClock.h"

#include "marketplace/RequestBudget.h"

#include <QCoreApplication>
#include <QTest>

using namespace std::chrono_literals;

namespace {

struct Departure {
    QString name;
    qint64 atMs = 0;  // since the test's start
};

// Requests made to a budget of their own, on a clock of their own.
class Requests {
public:
    Requests() : m_start(m_clock.now()) {}

    RequestBudget& budget() { return m_budget; }
    ManualClock& clock() { return m_clock; }

    // One request that asks the budget and, once let go, is over at once.
    void make(const QString& name, bool background = false)
    {
        if (background) {
            const RequestBudget::BackgroundScope scope;
            go(name);
        } else {
            go(name);
        }
    }

    // Virtual time passes until no request waits any more.
    void runOut(std::chrono::milliseconds limit = 30min)
    {
        const QDateTime end = m_clock.now().addMSecs(limit.count());
        while (m_budget.waiting() > 0 && m_clock.now() < end) {
            const std::optional<QDateTime> due = m_clock.nextDue();
            if (!due)
                break;
            m_clock.advance(std::chrono::milliseconds(std::max<qint64>(0, m_clock.now().msecsTo(*due))));
        }
    }

    QList<Departure> left;
    QStringList refused;

private:
    void go(const QString& name) { task(this, name); }
    static QCoro::Task<> task(Requests* self, QString name)
    {
        try {
            const RequestBudget::Ticket ticket = co_await self->m_budget.admit();
            self->left.append({name, self->m_start.msecsTo(self->m_clock.now())});
        } catch (const FunPayError& error) {
            self->refused.append(RequestBudget::endsSession(error) ? name : QStringLiteral("wrong failure"));
        }
    }

    ManualClock m_clock;
    RequestBudget m_budget;
    QDateTime m_start;
};

// The most departures in any window of `spanMs` that begins at a departure.
int busiestWindow(const QList<Departure>& left, qint64 spanMs)
{
    int most = 0;
    for (const Departure& from : left) {
        const int inside = int(std::count_if(left.cbegin(), left.cend(), [&](const Departure& d) {
            return d.atMs >= from.atMs && d.atMs < from.atMs + spanMs;
        }));
        most = std::max(most, inside);
    }
    return most;
}

}  // namespace

class TestRequestBudget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spacing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<qint64>>("firstDepartures");  // ms, the first few
        QTest::addColumn<qint64>("lastMs");
        // Six at once, then one every 3 s; by the minute's end twenty have left, so the
        // twenty-first waits for the window.
        QTest::newRow("a burst of six") << 6 << QList<qint64>{0, 0, 0, 0, 0, 0} << qint64(0);
        QTest::newRow("seven: the seventh waits") << 7 << QList<qint64>{0, 0, 0, 0, 0, 0, 3000} << qint64(3000);
        QTest::newRow("twenty-one: the window holds the last")
            << 21 << QList<qint64>{0, 0, 0, 0, 0, 0, 3000, 6000} << qint64(60000);
        QTest::newRow("a hundred: twenty a minute") << 100 << QList<qint64>{0, 0, 0, 0, 0, 0, 3000} << qint64(282000);
    }
    void spacing()
    {
        QFETCH(int, count);
        QFETCH(QList<qint64>, firstDepartures);
        QFETCH(qint64, lastMs);
        Requests requests;
        RequestBudget& budget = requests.budget();

        for (int i = 0; i < count; ++i)
            requests.make(QString::number(i));
        requests.runOut();

        QCOMPARE(requests.left.size(), count);
        for (qsizetype i = 0; i < firstDepartures.size(); ++i)
            QCOMPARE(requests.left.at(i).atMs, firstDepartures.at(i));
        QCOMPARE(requests.left.constLast().atMs, lastMs);
        for (qsizetype i = 0; i < requests.left.size(); ++i)
            QCOMPARE(requests.left.at(i).name, QString::number(i));  // in the order they came
        QVERIFY(busiestWindow(requests.left, 60000) <= 20);
        QVERIFY(busiestWindow(requests.left, 3000) <= 6);
        // What the settings screen shows: the requests of the last minute, up to now.
        const qint64 now = requests.left.constLast().atMs;
        QCOMPARE(budget.sentWithin(1min), int(std::count_if(requests.left.cbegin(), requests.left.cend(),
                                                            [&](const Departure& d) { return d.atMs > now - 60000; })));
    }

    void quietTimeRefillsTheBurst()
    {
        Requests requests;
        for (int i = 0; i < 6; ++i)
            requests.make(QStringLiteral("a"));
        requests.clock().advance(15s);  // five intervals: room for five more at once
        for (int i = 0; i < 6; ++i)
            requests.make(QStringLiteral("b"));
        requests.runOut();

        QCOMPARE(requests.left.size(), 12);
        QCOMPARE(requests.left.at(10).atMs, 15000);
        QCOMPARE(requests.left.at(11).atMs, 18000);
    }

    // What the seller does by hand goes ahead of background reads that wait; each kind keeps its order.
    void manualGoesAheadOfBackground()
    {
        Requests requests;
        for (int i = 0; i < 6; ++i)
            requests.make(QStringLiteral("burst"));
        requests.make(QStringLiteral("read 1"), true);
        requests.make(QStringLiteral("read 2"), true);
        requests.make(QStringLiteral("save 1"));
        requests.make(QStringLiteral("read 3"), true);
        requests.make(QStringLiteral("save 2"));
        requests.runOut();

        QStringList order;
        for (const Departure& d : requests.left.mid(6))
            order << d.name;
        QCOMPARE(order, (QStringList{"save 1", "save 2", "read 1", "read 2", "read 3"}));
        QCOMPARE(requests.left.at(6).atMs, 3000);
    }

    void closedLetsNothingThrough()
    {
        Requests requests;
        RequestBudget& budget = requests.budget();
        int closings = 0;
        connect(&budget, &RequestBudget::sessionClosed, this, [&] { ++closings; });
        for (int i = 0; i < 8; ++i)
            requests.make(QString::number(i));

        budget.close();
        budget.close();
        requests.make(QStringLiteral("after"));
        requests.runOut();

        QCOMPARE(requests.left.size(), 6);
        QCOMPARE(requests.refused, (QStringList{"6", "7", "after"}));
        QCOMPARE(closings, 1);
        QCOMPARE(budget.waiting(), 0);

        budget.open();
        requests.make(QStringLiteral("again"));
        requests.runOut();
        QCOMPARE(requests.left.constLast().name, QStringLiteral("again"));
    }
};

QTEST_GUILESS_MAIN(TestRequestBudget)
#include "TestRequestBudget.moc"
