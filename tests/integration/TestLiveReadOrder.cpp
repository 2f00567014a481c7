// Pages read off the interface thread, against the fake marketplace over loopback: whatever order
// the readers finish in, the store takes their results up in the order the pages arrived, a
// reader's failure reaches the store as it did when pages were read where they arrived, and a
// reader that finishes after its store has gone changes nothing.

#include "FakeMarketplaceTasks.h"
#include "StoreTestLive.h"

#include "marketplace/OffThread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <thread>

using namespace std::chrono_literals;

namespace {

const QString kMaria = QStringLiteral("90377420");

// Readers wait here until the test finishes them, one at a time, each on a thread of its own.
class HeldReaders {
public:
    HeldReaders()
    {
        OffThread::setExecutor([this](OffThread::Job job) { m_jobs.append(std::move(job)); });
    }
    ~HeldReaders()
    {
        OffThread::setExecutor({});
        // Nothing is left waiting forever: whatever a test did not finish runs now.
        while (!m_jobs.isEmpty())
            finish(0);
    }

    qsizetype waiting() const { return m_jobs.size(); }

    bool waitFor(qsizetype count)
    {
        return StoreTestLive::spinUntil([&] { return m_jobs.size() >= count; });
    }

    // Runs the reader at `index` (in the order they were handed over) to its end on a worker, then
    // lets the interface thread see what is already there to see.
    void finish(qsizetype index)
    {
        std::thread worker(m_jobs.takeAt(index));
        worker.join();
        QCoreApplication::processEvents();
    }

private:
    QList<OffThread::Job> m_jobs;
};

enum class Reading { ChatList, History, Poll };

FakeMarketplaceSeller::Message mariaMessage(qint64 id, const QString& text)
{
    return {id, 6120345, QStringLiteral("мария смирнова"), text, QStringLiteral("01.03.2026 14:59:00")};
}

// A reading's end, with the new messages it brought added to `heard`.
QCoro::Task<> heardFrom(QCoro::Task<LiveRead> reading, QList<QList<Message>>* heard)
{
    const LiveRead read = co_await std::move(reading);
    if (!read.arrived.isEmpty())
        heard->append(read.arrived);
}

QCoro::Task<> begin(StoreTestHarness& store, Reading reading, QList<QList<Message>>* heard)
{
    switch (reading) {
    case Reading::ChatList: return heardFrom(store.refreshChatList(), heard);
    case Reading::History: return store.ensureMessages(kMaria, true);
    case Reading::Poll: return heardFrom(store.pollActiveChat(), heard);
    }
    Q_UNREACHABLE();
}

}  // namespace

class TestLiveReadOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resultsAreTakenUpInTheOrderPagesArrived_data()
    {
        QTest::addColumn<Reading>("reading");
        // How many readers one reading hands over in turn (the page's text, then what it holds:
        // the list's dialogs, then the balance in its header).
        QTest::addColumn<int>("readers");
        QTest::newRow("dialog list") << Reading::ChatList << 3;
        QTest::newRow("message history") << Reading::History << 1;
        QTest::newRow("poll answer") << Reading::Poll << 1;
    }
    void resultsAreTakenUpInTheOrderPagesArrived()
    {
        QFETCH(Reading, reading);
        QFETCH(int, readers);
        StoreTestLive live;
        QVERIFY(live.connect());
        live.store.setSelectedChat(kMaria);
        QVERIFY(live.run(live.store.ensureMessages(kMaria, true)));
        const Chat before = live.store.state().chats.at(1);
        QCOMPARE(before.node, kMaria);
        QList<QList<Message>> heard;
        HeldReaders held;

        // The first page leaves the marketplace, then the dialog gets a newer message and the
        // second page leaves: both arrive before either is read.
        live.seller.dialogs[1].messages.append(mariaMessage(5001, QStringLiteral("Первое")));
        QCoro::Task<> first = begin(live.store, reading, &heard);
        QVERIFY(held.waitFor(1));
        live.seller.dialogs[1].messages.append(mariaMessage(5002, QStringLiteral("Второе")));
        live.seller.dialogs[1].timeText = QStringLiteral("14:59");
        QCoro::Task<> second = begin(live.store, reading, &heard);
        QVERIFY(held.waitFor(2));

        // Each time the later reader finishes first.
        for (int step = 1; step <= readers; ++step) {
            held.finish(1);
            QCOMPARE(live.store.state().chats.at(1), before);  // the later result waits its turn
            held.finish(0);
            if (step < readers)
                QVERIFY(held.waitFor(2));
        }
        QVERIFY(live.run(std::move(first)));
        QVERIFY(live.run(std::move(second)));

        // The newer page is what the store keeps.
        QCOMPARE(live.store.state().chats.at(1).lastMessage, QStringLiteral("Второе"));
        const QList<Message> messages = live.store.state().messages.value(kMaria);
        if (reading != Reading::ChatList) {
            QCOMPARE(messages.constLast().id, 5002);
            QCOMPARE(messages.at(messages.size() - 2).id, 5001);
        }
        if (reading == Reading::Poll) {
            // Both polls asked from the same last message; the first answer brought one message
            // and the second the one after it, so the seller hears of each once, in order.
            QCOMPARE(heard.size(), 2);
            QCOMPARE(heard.at(0).constFirst().text, QStringLiteral("Первое"));
            QCOMPARE(heard.at(1).constFirst().text, QStringLiteral("Второе"));
        }
    }

    void aReadersFailureReachesTheStoreUnchanged_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("not the history's JSON")
            << QByteArray(R"({"chat":{"messages":"none"}})")
            << QStringLiteral("История: Не удалось разобрать ответ FunPay: история чата");
        QTest::newRow("not UTF-8") << QByteArray("{\"chat\":\xff}")
                                   << QStringLiteral("История: Не удалось разобрать ответ FunPay: не UTF-8");
    }
    void aReadersFailureReachesTheStoreUnchanged()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        StoreTestLive live;
        QVERIFY(live.connect());
        const AppState before = live.store.state();
        live.server.setRoute("GET", "/chat/history", FakeResponse::json(answer));

        QVERIFY(live.run(live.store.ensureMessages(kMaria, true)));

        QCOMPARE(live.store.toast(), std::optional<QString>(toast));
        QCOMPARE(live.store.state(), before);
    }

    void aReaderFinishingAfterItsStoreIsGoneChangesNothing()
    {
        StoreTestLive live;
        QVERIFY(live.connect());
        HeldReaders held;
        QCoro::Task<LiveRead> refresh = live.store.refreshChatList();
        QVERIFY(held.waitFor(1));

        live.storePointer.reset();

        // The reading ends quietly, with nothing escaping it.
        FakeMarketplaceTasks::Done done;
        std::optional<LiveRead> read;
        QCoro::Task<> watched = FakeMarketplaceTasks::collect<LiveRead>(std::move(refresh), &done, &read);
        QVERIFY(StoreTestLive::spinUntil([&] {
            if (held.waiting() > 0)
                held.finish(0);
            return done.finished;
        }));
        QVERIFY(!done.exception);
    }
};

QTEST_GUILESS_MAIN(TestLiveReadOrder)
#include "TestLiveReadOrder.moc"
