#pragma once

#include "model/AppState.h"

#include <QList>
#include <QObject>
#include <QString>

// What the live session finds, told as it is found. Desktop notifications and the toasts listen
// here, and so will the engines that act on the seller's behalf; none of them polls by itself.
// Every event is told once.
class LiveEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // An order read for the first time while connected (the ones already there at connecting are
    // not new), with its lot matched.
    void newOrder(const Order& order);
    // An order whose status the marketplace changed.
    void orderChanged(const Order& before, const Order& after);
    // New messages in one dialog, in id order, none of them the seller's own: the buyer's (kind
    // "text") and the marketplace's (kind "order" or "system"). The open dialog's come with its
    // poll; another dialog's with one reading of its history once its line in the list changed.
    void incomingMessages(const QString& node, const QList<Message>& messages);
    // The marketplace ended the session; nothing more is sent until the seller connects again.
    void sessionEnded(const QString& text);
    // A pass found the marketplace out of reach; `failures` passes in a row have, and the next
    // try comes in `retryInMs`.
    void unreachable(int failures, qint64 retryInMs, const QString& reason);
    // The first pass that got through after passes that did not.
    void reachable();
    // The balance in the header of the pages read moved (it is kept in the account).
    void balanceChanged(double before, double after);
};
