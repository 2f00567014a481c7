#pragma once

#include "model/AppState.h"
#include "store/StoreTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AppStore;
class LiveEvents;
class TelegramOutbox;

// Tells the seller's phone what the program finds, one Telegram message for each: a new paid
// order; a buyer's message while the window is not in front; keys delivered or not (automation
// tells those); a key queue that falls low or runs empty; the end of the session; the balance
// rising past the alert threshold. It listens to the live session and the store and never polls;
// the outbox decides whether, when and how the message goes.
class TelegramNotifier : public QObject {
    Q_OBJECT

public:
    // `windowActive` says whether the seller looks at the window now; a program without one passes
    // nothing, and every buyer's message is told.
    TelegramNotifier(AppStore& store, LiveEvents& events, TelegramOutbox& outbox,
                     std::function<bool()> windowActive = {}, QObject* parent = nullptr);

    // The engine that issues keys reports here: the order and the count, never the keys.
    void keysDelivered(const QString& orderId, qint64 count);
    void deliveryFailed(const QString& orderId, qint64 count);

private:
    void onIncoming(const QString& node, const QList<Message>& messages);
    void onNewOrder(const Order& order);
    void onBalance(double before, double after);
    void onStateChanged(StateParts parts);
    // The keys waiting for each lot marked for key issuing.
    QHash<QString, qsizetype> queueSizes() const;

    AppStore& m_store;
    TelegramOutbox& m_outbox;
    std::function<bool()> m_windowActive;
    QHash<QString, qsizetype> m_queues;
};
