// The production credential store against a real secret service (gnome-keyring in a private
// D-Bus session, see with-keyring.sh).
#include "FakeMarketplaceTasks.h"
#include "marketplace/SecretServiceKeychain.h"

#include <QTest>

using namespace FakeMarketplaceTasks;

class TestKeychainSecretService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Saving under an account that already has a key has to replace it, not fail or keep the old
    // one. The Cyrillic second key also shows that text outside ASCII survives the round trip.
    void savingTwiceKeepsOnlyTheSecond()
    {
        SecretServiceKeychain keychain;
        QCOMPARE(run(keychain.save(QStringLiteral("first-key-1111"), Keychain::goldenKeyAccount)).value, std::optional<bool>(true));
        QCOMPARE(run(keychain.save(QStringLiteral("второй-ключ-2222"), Keychain::goldenKeyAccount)).value, std::optional<bool>(true));
        const auto read = run(keychain.read(Keychain::goldenKeyAccount));
        // Has to come before the dereference below, which is undefined on an empty optional.
        QVERIFY(read.value);
        QCOMPARE(*read.value, std::optional<QString>(QStringLiteral("второй-ключ-2222")));
    }

    void accountsAreSeparate()
    {
        SecretServiceKeychain keychain;
        QCOMPARE(run(keychain.save(QStringLiteral("123:bot-token"), Keychain::telegramBotTokenAccount)).value, std::optional<bool>(true));
        QCOMPARE(run(keychain.save(QStringLiteral("golden"), Keychain::goldenKeyAccount)).value, std::optional<bool>(true));
        // Read after the other account was saved, so a store that ignored the account name would
        // return "golden" here.
        QCOMPARE(*run(keychain.read(Keychain::telegramBotTokenAccount)).value, std::optional<QString>("123:bot-token"));
        // An account without an entry is not an error: the outer optional holds a value, and the
        // inner one is empty.
        QCOMPARE(*run(keychain.read(QStringLiteral("never-saved"))).value, std::optional<QString>());
    }
};

QTEST_GUILESS_MAIN(TestKeychainSecretService)
#include "TestKeychainSecretService.moc"
