#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <chrono>

// What one call of the Telegram Bot API came to.
struct TelegramAnswer {
    enum class Kind {
        Ok,
        Refused,      // Telegram answered, and said no ("ok": false): a wrong token, an unknown chat…
        Unreachable,  // no answer worth the name: no connection, a time-out, a server in trouble
    };
    Kind kind = Kind::Unreachable;
    int status = 0;            // the HTTP status; 0 without an answer
    QString description;       // Telegram's words, or what went wrong on the way (never the token)
    qint64 retryAfterSec = 0;  // Telegram asks to wait this long before the next message (429)
    QJsonValue result;

    bool ok() const { return kind == Kind::Ok; }
};

// The seller's bot on the Telegram Bot API: methods posted as JSON to
// {origin}/bot{token}/{method}, through the program's one network access manager. The origin is
// https://api.telegram.org unless TARVELLO_TELEGRAM_ORIGIN names another (tests and the sandbox
// point it at a fake on loopback).
//
// The token is part of every address, so no address and no transport message ever leaves this
// class: failures are told in words of their own.
//
// Calls in flight end with this object: they are aborted, and their callers see an unreachable
// answer. Callers that may outlive it re-check themselves after every call.
class TelegramBotApi : public QObject {
    Q_OBJECT

public:
    explicit TelegramBotApi(QObject* parent = nullptr);
    ~TelegramBotApi() override;

    static QString origin();

    QCoro::Task<TelegramAnswer> call(QString token, QString method, QJsonObject params,
                                     std::chrono::milliseconds timeout);
    // Every call in flight ends now, unreachable.
    void abortAll();
};
