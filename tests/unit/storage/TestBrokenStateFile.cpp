// A state file with a fault anywhere, big or small, is not loaded: the start opens the demo data
// and keeps the file beside it as it was.

#include "BigStateFixture.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "storage/Storage.h"
#include "store/AppStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Writes one damaged state per row to the state file's place, starts an AppStore on it and looks
// at the result: the account is not the seller's, a copy with the same bytes lies beside the file,
// and the toast reports the damage. Small rows edit the sample state by key, while big ones patch
// the encoded text of a state several megabytes long. The store takes its time from a ManualClock
// set to this moment, so the copy's name is known in advance.
const QDateTime kStart(QDate(2026, 3, 1), QTime(14, 5, 9), Qt::UTC);

// A shop big enough that its messages, dialogs and orders are read on several cores.
QByteArray bigShop()
{
    return bigState({.dialogs = 3000, .messagesPerDialog = 6, .wordsCycle = 9, .lots = 50, .orders = 3000}).encode();
}

// Replaces the last occurrence only, which puts the fault as late in the text as it can be. A
// pattern that does not occur gives an empty array, and the test refuses that instead of running
// on undamaged JSON.
QByteArray withFault(QByteArray json, const char* from, const char* to)
{
    const qsizetype at = json.lastIndexOf(from);
    return at < 0 ? QByteArray() : json.replace(at, qsizetype(qstrlen(from)), to);
}

}  // namespace

class TestBrokenStateFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void brokenFileIsKeptAsItWas_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray small = sampleState().encode();
        const QByteArray big = bigShop();
        // Keeps the big rows honest: should the fixture shrink to 4 MiB or less, the table fails
        // here.
        QVERIFY(big.size() > 4 * 1024 * 1024);
        QTest::newRow("a key missing") << editJson(small, "settings.ai", {}, true);
        QTest::newRow("a text for an integer") << editJson(small, "messages.n1[0].id", "1");
        QTest::newRow("not JSON") << QByteArray("{not json");
        QTest::newRow("cut short") << small.left(small.size() - 1);
        QTest::newRow("big: last message's kind missing") << withFault(big, ",\"kind\":\"text\"}", "}");
        QTest::newRow("big: a message id with a fraction") << withFault(big, "{\"id\":5,", "{\"id\":5.5,");
        QTest::newRow("big: a number for a flag") << withFault(big, "\"own\":false", "\"own\":0");
        // A price of 12 becomes "price":"1","x":12, so the text stays valid JSON and only the type
        // is wrong.
        QTest::newRow("big: the last order's price a text") << withFault(big, "\"price\":", "\"price\":\"1\",\"x\":");
        QTest::newRow("big: a dialog's pin missing") << withFault(big, ",\"pinned\":false}],\"messages\"", "}],\"messages\"");
        QTest::newRow("big: a list unclosed") << withFault(big, "}],\"", "},\"");
        QTest::newRow("big: cut inside the messages") << big.left(big.size() / 2);
    }

    void brokenFileIsKeptAsItWas()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!json.isEmpty());
        TemporaryDataHome home;
        ManualClock clock(kStart);
        QDir().mkpath(QFileInfo(home.stateFile()).absolutePath());
        QFile file(home.stateFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();

        AppStore store({"tarvello"});

        QVERIFY(store.state().account.username != u"seller");
        QFile aside(home.stateFile() + ".broken-20260301T140509Z");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), json);
        QVERIFY(store.toast() && store.toast()->contains(u"повреждён"));
    }
};

QTEST_GUILESS_MAIN(TestBrokenStateFile)
#include "TestBrokenStateFile.moc"
