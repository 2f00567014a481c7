#pragma once

#include "model/AppState.h"

#include <QString>

// The lines a service without a window prints, one per event: a word in capitals that says what
// happened, then its facts. Each is one line whatever the texts hold, and none carries a secret:
// no key, no token, and none of the seller's own messages, which may hold the keys being sold.
namespace HeadlessLines {

QString starting(const QString& keySource);
QString connected(const Account& account, qsizetype dialogs, qsizetype lots, qsizetype orders);
// A message that reached the seller in a dialog: a buyer's, or the marketplace's own.
QString message(const QString& node, const Message& message);
QString newOrder(const Order& order);
QString orderChanged(const Order& before, const Order& after);
// An entry of the automation log (a raise, a delivery, an automatic reply, an error).
QString log(const LogEntry& entry);
// A notice the window would show as a toast.
QString notice(const QString& text);
QString unreachable(int failures, qint64 retryInMs, const QString& reason);
QString reachable();
QString sessionEnded(const QString& text);
QString stopped();

// Line breaks and tabs become spaces, so one event stays one line.
QString oneLine(const QString& text);

}  // namespace HeadlessLines
