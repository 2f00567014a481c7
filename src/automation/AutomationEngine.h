#pragma once

#include "automation/SendBook.h"
#include "model/AppState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <optional>

class AppStore;
class LiveSession;

// Automation that acts on the seller's behalf: automatic replies (away, greeting, rules) to new
// buyer messages, and keys from the lots' queues for paid orders, exactly once. It listens to the
// live session's events (and, in demo mode, to the simulated buyer message) and carries out what
// it decides through the store's actions. Nothing happens while `settings.automationMode` is
// "off"; "trial" decides and logs everything as "on" would and sends nothing.
//
// It acts while connected, or on the demo data in demo mode; never on live data while the
// connection is down (a message "sent" locally would not reach the buyer).
//
// The window makes one; a program without a window makes it the same way.
class AutomationEngine : public QObject {
    Q_OBJECT

public:
    AutomationEngine(AppStore& store, LiveSession& live, QObject* parent = nullptr);
    ~AutomationEngine() override;

    enum class Mode { Off, Trial, On };
    static Mode modeOf(const QString& setting);

    // Nothing waits to be answered or issued and nothing is under way.
    bool idle() const;

    // The loop guards: past either, replies stop until the hour has room again. Deliveries are
    // never held back; they count toward the total.
    static constexpr int kRepliesPerDialogHour = 3;
    static constexpr int kMessagesPerHour = 30;
    // A queue shorter than this after an issue is worth telling the seller about, once.
    static constexpr qsizetype kLowStock = 3;
    // A delivery that did not get through is tried again after this, doubling, at most the longest.
    static constexpr std::chrono::milliseconds kFirstRetry{30000};
    static constexpr std::chrono::milliseconds kLongestRetry{10 * 60 * 1000};

    // The dialog of an order's buyer: the one in which the marketplace's message names "#CODE",
    // else the one named as the buyer, else none.
    static std::optional<QString> dialogFor(const AppState& state, const Order& order);

Q_SIGNALS:
    // Something the seller must know even away from the window (a key not issued, a queue running
    // low). Desktop notifications listen; the toast has been shown already.
    void attention(const QString& summary, const QString& body, const QString& node, const QString& orderId);
    // Keys of an order reached its buyer, or could not be issued (once per order and run): the
    // order and the count, never the keys. Only in "on"; the seller's phone listens.
    void keysDelivered(const QString& orderId, qint64 count);
    void deliveryFailed(const QString& orderId, qint64 count);

private:
    struct Incoming {
        QString node;
        Message message;
    };
    struct Reply {
        QString node;
        QString kind;   // "away", "greeting", "rule"
        QString text;   // filled in
        QString label;  // for the log
        QString ruleId;
        QDateTime awayPeriod;
    };
    struct Retry {
        int failures = 0;
        QDateTime at;
    };

    Mode mode() const;
    // Whether automation may act now: not off, and connected or on the demo data.
    bool acting() const;
    bool delivering() const;
    // A log entry, marked "Проба: " in trial mode.
    void record(const QString& kind, const QString& text, const QString& node, const QString& orderId);
    // A toast and the desktop; only in "on" (trial mode only logs).
    void tell(const QString& summary, const QString& body, const QString& tint, const QString& node,
              const QString& orderId);

    // Replies.
    void onIncoming(const QString& node, const QList<Message>& messages);
    std::optional<Reply> decide(const QString& node, const Message& message);
    bool wroteByHand(const QString& node, const QDateTime& now, qint64 minutes) const;
    bool firstBuyerMessage(const QString& node, const Message& message) const;
    bool awayAnswered(const QString& node, const QString& text, const QDateTime& periodStart) const;
    // Past a loop guard: says so once, and the reply is not sent.
    bool held(const Reply& reply, const QDateTime& now);
    static QCoro::Task<> replyTask(QPointer<AutomationEngine> self);

    // Deliveries.
    void scheduleDeliveries();
    static QCoro::Task<> deliveryTask(QPointer<AutomationEngine> self);
    static QCoro::Task<> deliverOrder(QPointer<AutomationEngine> self, QString orderId);
    static QCoro::Task<> finishReserved(QPointer<AutomationEngine> self, QString orderId);
    static QCoro::Task<> sendFallback(QPointer<AutomationEngine> self, Order order, QString node, qint64 count);
    bool candidate(const Order& order) const;
    bool retryDue(const QString& orderId) const;
    void retryLater(const QString& orderId);
    void delivered(const Delivery& delivery, bool foundInHistory);
    void checkStock(const QString& lotId, qsizetype before, qsizetype taken);
    std::optional<Order> orderById(const QString& orderId) const;
    std::optional<Delivery> reservedRecord(const QString& orderId) const;
    QString buyerName(const QString& node, const QString& fallback) const;

    QPointer<AppStore> m_store;
    SendBook m_book;

    QList<Incoming> m_incoming;
    bool m_replying = false;
    bool m_totalHeld = false;
    QSet<QString> m_heldDialogs;

    bool m_deliveryQueued = false;
    bool m_delivering = false;
    bool m_deliverAgain = false;
    // Records reserved in this run and not yet tried: sent without asking the history first.
    QSet<QString> m_fresh;
    QHash<QString, Retry> m_retry;
    // Told once per order or lot in this run.
    QSet<QString> m_toldNoDialog;
    QSet<QString> m_toldFailure;
    QSet<QString> m_trialTold;
    QSet<QString> m_lowStockTold;
};
