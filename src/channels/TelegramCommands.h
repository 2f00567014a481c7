#pragma once

#include "channels/TelegramBotApi.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>

class AppStore;
class TelegramOutbox;

// Commands from the seller's phone: while the outbox may send (notifications on, a token, a chat
// id), the bot's updates are read by long polling (`getUpdates`, 50 s), and messages from the
// configured chat are obeyed: /status (the connection, unread dialogs, orders paid today, the key
// queues), /raise (every lot), /pause and /resume (automation off, and back as it was). Anything
// else from that chat gets a line of help. Any other chat gets no answer; it is written once in
// the automation log. Every command obeyed is logged too. Telegram keeps unread updates for a day,
// so a command from before this run (kStaleAfter) is answered but not carried out.
class TelegramCommands : public QObject {
    Q_OBJECT

public:
    TelegramCommands(AppStore& store, TelegramOutbox& outbox, QObject* parent = nullptr);
    ~TelegramCommands() override;

    // A long poll is on its way or about to be.
    bool polling() const { return m_polling; }
    // What /status answers.
    QString status() const;

    static constexpr int kPollSeconds = 50;
    // A command older than this when it is read came while the program was not running (or was
    // read by a run that ended before confirming it): it is not obeyed, and the phone is told.
    static constexpr std::chrono::minutes kStaleAfter{10};
    static constexpr std::chrono::milliseconds kPollTimeout{70000};

private:
    void restart();
    void handle(const QJsonObject& update);
    QString obey(const QString& text);
    static QCoro::Task<> run(QPointer<TelegramCommands> self, quint64 generation);

    AppStore& m_store;
    TelegramOutbox& m_outbox;
    TelegramBotApi m_api;
    quint64 m_generation = 0;
    qint64 m_offset = 0;
    bool m_polling = false;
    int m_failures = 0;
    // Chats other than the seller's that wrote to the bot, each logged once.
    QSet<QString> m_strangers;
};
