#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The secure credential store: one generic-password item per account under the service
// "tools.tarvello". A failed read answers nothing; a failed save answers false, so that the caller
// can tell the seller the key was not kept. Neither may hang the program.
class Keychain {
public:
    static inline const QString service = QStringLiteral("tools.tarvello");
    static inline const QString goldenKeyAccount = QStringLiteral("golden_key");
    static inline const QString telegramBotTokenAccount = QStringLiteral("telegram_bot_token");

    virtual ~Keychain() = default;

    // Replaces any earlier value of the account; true when the value is stored.
    virtual QCoro::Task<bool> save(QString value, QString account) = 0;
    virtual QCoro::Task<std::optional<QString>> read(QString account) = 0;

    // The store the program uses: the desktop's secret service unless a test installed another.
    static Keychain& current();
    static void setCurrent(Keychain* keychain);  // nullptr restores the secret service
};
