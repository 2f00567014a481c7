#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The secure credential store: one generic-password item per account under the service
// "tools.tarvello". Failures are silent by design: a failed save leaves nothing stored, a failed
// read answers nothing. Neither may hang the program.
class Keychain {
public:
    static inline const QString service = QStringLiteral("tools.tarvello");
    static inline const QString goldenKeyAccount = QStringLiteral("golden_key");
    static inline const QString telegramBotTokenAccount = QStringLiteral("telegram_bot_token");

    virtual ~Keychain() = default;

    // Replaces any earlier value of the account.
    virtual QCoro::Task<> save(QString value, QString account) = 0;
    virtual QCoro::Task<std::optional<QString>> read(QString account) = 0;

    // The store the program uses: the desktop's secret service unless a test installed another.
    static Keychain& current();
    static void setCurrent(Keychain* keychain);  // nullptr restores the secret service
};
