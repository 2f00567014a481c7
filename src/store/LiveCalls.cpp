#include "store/LiveCalls.h"

#include "marketplace/FunPayError.h"

// Until the connection object is part of the build every live call fails like a dead network.
namespace {
FunPayError unavailable()
{
    return FunPayError::network(QStringLiteral("соединение не собрано"));
}
}  // namespace

namespace LiveCalls {

QString cleanKey(const QString& key)
{
    return key.trimmed();
}
QCoro::Task<Account> signIn(QString)
{
    throw unavailable();
    co_return Account{};
}
qint64 userId()
{
    return 0;
}
QCoro::Task<QString> get(QString)
{
    throw unavailable();
    co_return QString();
}
QList<Chat> parseChats(const QString&)
{
    return {};
}
QList<Lot> parseLots(const QString&)
{
    return {};
}
QCoro::Task<QList<Order>> fetchOrders()
{
    throw unavailable();
    co_return QList<Order>();
}
QCoro::Task<QList<Message>> history(QString)
{
    throw unavailable();
    co_return QList<Message>();
}
QCoro::Task<QList<Message>> poll(QString, qint64)
{
    throw unavailable();
    co_return QList<Message>();
}
QCoro::Task<> send(QString, QString)
{
    throw unavailable();
    co_return;
}
QCoro::Task<> setActive(QString, bool)
{
    throw unavailable();
    co_return;
}
QCoro::Task<> updateOffer(QString, std::optional<double>, std::optional<qint64>)
{
    throw unavailable();
    co_return;
}
QCoro::Task<QStringList> raiseAll()
{
    throw unavailable();
    co_return QStringList();
}
QCoro::Task<> orderAction(QString, QString)
{
    throw unavailable();
    co_return;
}
QCoro::Task<> keychainSave(QString, QString)
{
    co_return;
}
QCoro::Task<std::optional<QString>> keychainRead(QString)
{
    co_return std::nullopt;
}

}  // namespace LiveCalls
