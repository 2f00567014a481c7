#pragma once

#include "model/AppState.h"
#include "store/LiveRead.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class FunPayError;
class RequestBudget;

// The store's one doorway to the marketplace connection and the credential store. Every call
// may throw FunPayError (the credential store calls never do); the store catches at its actions.
// A failure that says the session is over closes the request budget on its way through, so
// nothing more leaves with that key, whichever action met it.
namespace LiveCalls {

QString cleanKey(const QString& key);
QCoro::Task<Account> signIn(QString key);
qint64 userId();
QCoro::Task<QString> get(QString path);
// Pages are read off the interface thread; results come back in the order the pages arrived.
QCoro::Task<QList<Chat>> parseChats(QString html);
// The lots carry the figures the profile page does not show (views, sales, creation and raise
// times) marked unknown.
QCoro::Task<QList<Lot>> parseLots(QString html);
QCoro::Task<QList<Order>> fetchOrders();
QCoro::Task<QList<Message>> history(QString node);
QCoro::Task<QList<Message>> poll(QString node, qint64 lastId);
QCoro::Task<> send(QString node, QString text);
QCoro::Task<> setActive(QString offerId, bool active);
QCoro::Task<> updateOffer(QString offerId, std::optional<double> price, std::optional<qint64> amount);
QCoro::Task<QStringList> raiseAll();
// Raises the one game whose categories include any of `nodes`.
QCoro::Task<QStringList> raiseGame(QStringList nodes);
QCoro::Task<> orderAction(QString orderId, QString action);

// The gate every marketplace request waits at; signIn() opens it again after a session end.
RequestBudget& budget();
// The marketplace's sign-in page where a page of the signed-in seller was expected. Read off the
// interface thread.
QCoro::Task<bool> signedOut(QString html);
// The seller's balance in the header of a signed-in page (its badge), none when the page shows
// none. Read off the interface thread.
QCoro::Task<std::optional<double>> balanceIn(QString html);
// The session is over: no further request leaves until the next sign-in.
void endSession();
// What a failed read means for the live session.
LiveRead::Outcome outcomeOf(const FunPayError& error);

// True when the credential store kept the value.
QCoro::Task<bool> keychainSave(QString value, QString account);
QCoro::Task<std::optional<QString>> keychainRead(QString account);

}  // namespace LiveCalls
