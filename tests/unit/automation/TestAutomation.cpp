// The automation screen's credential: the Telegram bot token lives in the credential store, and a
// token an older state still carries is moved there without ever being lost.

#include "FakeMarketplaceTasks.h"
#include "InMemoryKeychain.h"
#include "ManualClock.h"
#include "StateFixtures.h"
#include "StoreTestHarness.h"

#include <QFile>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The tests seed and read the keychain under this name directly, so it has to equal the account
// the store uses; with another name the stored row would find no token.
const QString kAccount = QStringLiteral("telegram_bot_token");
const QString kCarried = QStringLiteral("123456:CARRIED-TOKEN");

AppState carrying(const QString& token)
{
    AppState state = sampleState();
    state.settings.notifications_channel.telegram = token;
    return state;
}

// A file that can't be opened reads as empty bytes, so a missing state file counts as one holding
// no token.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Both tests build a state that may carry a token, set the keychain to work or fail, run one store
// task to its end, then compare the keychain, the state in memory and the answer. The harness is
// declared last and so destroyed first, while the clock, data home and keychain still exist.
class TestAutomation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void botToken_data()
    {
        QTest::addColumn<QString>("carried");  // in the loaded state
        QTest::addColumn<QString>("stored");   // already in the credential store; empty: none
        QTest::addColumn<bool>("storeWorks");
        QTest::addColumn<QString>("answer");  // empty: none
        QTest::addColumn<QString>("leftInState");
        QTest::newRow("carried token moves to the credential store") << kCarried << "" << true << kCarried << "";
        QTest::newRow("carried token replaces an older stored one") << kCarried << "old" << true << kCarried << "";
        QTest::newRow("nothing carried: the stored one") << ""
                                                         << "stored-token" << true << "stored-token"
                                                         << "";
        QTest::newRow("nothing anywhere") << ""
                                          << "" << true << ""
                                          << "";
        // With a failing store the answer still comes from the state, and the state keeps it, so
        // the only copy survives.
        QTest::newRow("store not working: the token stays in the state")
            << kCarried << "" << false << kCarried << kCarried;
    }
    void botToken()
    {
        QFETCH(QString, carried);
        QFETCH(QString, stored);
        QFETCH(bool, storeWorks);
        QFETCH(QString, answer);
        QFETCH(QString, leftInState);
        ManualClock clock;
        TemporaryDataHome home;
        InMemoryKeychain keychain;
        // The item is left out, not inserted empty, so the row tests an absent account.
        if (!stored.isEmpty())
            keychain.items.insert(kAccount, stored);
        keychain.failing = !storeWorks;
        StoreTestHarness store(carrying(carried));

        const auto outcome = FakeMarketplaceTasks::run(store.botToken());

        // A failed QVERIFY leaves the test here, before the next line dereferences the value.
        QVERIFY(outcome.value);
        // Two optionals are nested: the outer one says the task gave a result, the inner one
        // whether a token exists. "Nothing anywhere" expects a result holding nullopt.
        QCOMPARE(*outcome.value, answer.isEmpty() ? std::nullopt : std::optional<QString>(answer));
        QCOMPARE(store.state().settings.notifications_channel.telegram, leftInState);
        if (storeWorks && !answer.isEmpty())
            QCOMPARE(keychain.items.value(kAccount), answer);
        QVERIFY(!keychain.items.contains(QStringLiteral("golden_key")));  // an account of its own
        // The clock is moved before the file is looked at, so a delayed save has had its time to
        // run.
        clock.advance(200ms);
        if (carried.isEmpty())
            return;
        if (leftInState.isEmpty())
            QVERIFY(!fileBytes(home.stateFile()).contains(carried.toUtf8()));
        else
            QVERIFY(!QFile::exists(home.stateFile()));  // nothing to save: the state did not change
    }

    void setBotToken_data()
    {
        QTest::addColumn<QString>("carried");
        QTest::addColumn<bool>("storeWorks");
        QTest::addColumn<QString>("leftInState");
        QTest::newRow("stored") << "" << true << "";
        QTest::newRow("stored, the old carried one goes") << kCarried << true << "";
        QTest::newRow("store not working: the carried one stays") << kCarried << false << kCarried;
    }
    void setBotToken()
    {
        QFETCH(QString, carried);
        QFETCH(bool, storeWorks);
        QFETCH(QString, leftInState);
        ManualClock clock;
        TemporaryDataHome home;
        InMemoryKeychain keychain;
        keychain.failing = !storeWorks;
        StoreTestHarness store(carrying(carried));

        // No failure is expected in any row, the failing store included; the outcome shows in the
        // checks below.
        QCOMPARE(FakeMarketplaceTasks::failureOf(store.setBotToken(QStringLiteral("987:NEW"))), QString());

        QCOMPARE(keychain.items.value(kAccount), storeWorks ? QStringLiteral("987:NEW") : QString());
        QCOMPARE(store.state().settings.notifications_channel.telegram, leftInState);
        // Reading back goes through the same lookup as the first test: with the store failing it
        // gives the carried token, not 987:NEW.
        const auto read = FakeMarketplaceTasks::run(store.botToken());
        QCOMPARE(*read.value, std::optional<QString>(storeWorks ? QStringLiteral("987:NEW") : kCarried));
    }
};

// The guiless main needs no display. The moc include below it is required because a Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAutomation)
#include "TestAutomation.moc"
