#pragma once

#include "FakeMarketplace.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The Telegram Bot API on loopback, as far as Tarvello uses it: `sendMessage` and `getUpdates`
// posted as JSON to /bot<token>/<method>, answered in Telegram's own JSON. Any other token gets
// 401 "Unauthorized"; a message to any chat but `chatId` gets 400 "Bad Request: chat not found".
// `getUpdates` waits, as a long poll does, until there is an update at or past its offset; the
// test writes those as the phone would (write()).
//
//     FakeTelegram telegram;                                  // listening on a free loopback port
//     qputenv("TARVELLO_TELEGRAM_ORIGIN", telegram.origin().toUtf8());
//     ... telegram.write(telegram.chatId, "/status");  QCOMPARE(telegram.texts().last(), ...);
class FakeTelegram : public QObject {
    Q_OBJECT

public:
    explicit FakeTelegram(QObject* parent = nullptr);

    QString origin() const { return m_server.origin(); }
    FakeMarketplace& server() { return m_server; }

    QString token = QStringLiteral("7000000001:AAF-fake_token-for-tests");
    qint64 chatId = 4242001;

    struct Sent {
        QString chatId;  // as posted: a number's digits, or a text
        QString text;
        QJsonObject params;
    };
    // Messages Telegram took, in order.
    QList<Sent> sent;
    QStringList texts() const;
    // Every `sendMessage` that arrived, taken or not.
    int sendAttempts() const
    {
        return int(m_server.requestsTo(QStringLiteral("/bot") + token + QStringLiteral("/sendMessage")).size());
    }

    // Someone writes to the bot from the chat `fromChat`, now (as the clock seam tells) or at `at`.
    void write(qint64 fromChat, const QString& text, const QString& username = QStringLiteral("seller"),
               const QDateTime& at = {});
    // The next `count` messages are refused with `status` and Telegram's words for it (429 with
    // a wait of `retryAfter` seconds).
    void failNext(int count, int status, const QString& description, qint64 retryAfter = 0);

    int polls() const;
    // Long polls whose client still waits for the answer.
    int waitingPolls() const;

Q_SIGNALS:
    // A message Telegram took for the chat.
    void received(const QString& text);

private:
    FakeResponse handle(const FakeRequest& request);
    FakeResponse sendMessage(const QJsonObject& params);
    FakeResponse getUpdates(const QJsonObject& params);
    QJsonArray updatesFrom(qint64 offset) const;
    void releasePolls();
    static FakeResponse ok(const QJsonValue& result);
    static FakeResponse error(int status, const QString& description, qint64 retryAfter = 0);

    FakeMarketplace m_server;
    QList<QJsonObject> m_updates;
    qint64 m_nextUpdate = 800001;
    int m_failing = 0;
    int m_failStatus = 0;
    QString m_failDescription;
    qint64 m_failRetryAfter = 0;
};
