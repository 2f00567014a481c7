#pragma once

#include "channels/TelegramBotApi.h"
#include "marketplace/RequestBudget.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class AppStore;

// Everything the program sends to the seller's Telegram chat goes out here, one `sendMessage` at
// a time, in order, as plain text, with the stock's keys hidden.
//
// Only with notifications on, a bot token in the credential store and a chat id: otherwise
// nothing is sent and nothing waits. The chat's own budget is 20 messages a minute (bursts of
// 6); when events come faster than that, those that had to wait go as one summary ("и ещё 7
// событий"). A message that does not get through is tried again after 5 s × 2^(n−1) (at most
// 120 s, or as long as Telegram asks), without holding anything else of the program up; after 3
// failures in a row the notifications card shows the failure. An answer that retrying cannot
// change (a wrong token, an unknown chat) shows at once, and what waits is dropped.
class TelegramOutbox : public QObject {
    Q_OBJECT

public:
    enum class Kind {
        Event,  // may be folded into a summary
        Reply,  // the answer to a command from the phone: goes whole
        Test,   // "Отправить тест": its outcome goes to the card, and it is not retried
    };

    explicit TelegramOutbox(AppStore& store, QObject* parent = nullptr);
    ~TelegramOutbox() override;

    void post(const QString& text, Kind kind = Kind::Event);

    // Whether messages may go: notifications on, a chat id, and a token (once it has been read).
    bool ready() const;
    // The token as last read from the credential store; none before the first read.
    const std::optional<QString>& token() const { return m_token; }
    QString chatId() const;

    int waiting() const { return int(m_queue.size()); }
    bool sending() const { return m_inFlight.has_value(); }
    int failures() const { return m_failures; }

    static constexpr RequestBudget::Limits kBudget{20, std::chrono::milliseconds(60000), 6};
    static constexpr int kFailuresShown = 3;
    static constexpr std::chrono::milliseconds kSendTimeout{30000};

Q_SIGNALS:
    // The token, the chat id or the switch changed: a command poller starts afresh.
    void configurationChanged();

private:
    struct Item {
        QString text;
        Kind kind = Kind::Event;
    };

    bool switchedOn() const;
    void readToken();
    void onSettingsChanged();
    void start();
    // The configuration changed under the pump: what was on its way goes again, as things are now.
    void restart();
    // The next message to go: the head, or, when the budget made it wait, every waiting event at
    // once as a summary.
    Item take(bool waited);
    void report(const TelegramAnswer& answer, Kind kind);
    static QCoro::Task<> pump(QPointer<TelegramOutbox> self, quint64 generation);
    static QCoro::Task<> readTokenTask(QPointer<TelegramOutbox> self, quint64 generation);

    AppStore& m_store;
    TelegramBotApi m_api;
    RequestBudget m_budget{kBudget};
    QList<Item> m_queue;
    std::optional<QString> m_token;
    bool m_readingToken = false;
    bool m_pumping = false;
    std::optional<Item> m_inFlight;
    int m_failures = 0;
    bool m_showingFailure = false;  // the card shows a failure of messages, not of the test
    // Moved on when this object goes or the configuration changes: tasks of an older one stop.
    quint64 m_generation = 0;
    quint64 m_tokenGeneration = 0;
    // What the configuration was, so only a real change restarts anything.
    QString m_chatId;
    bool m_on = false;
};
