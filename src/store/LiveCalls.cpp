#include "store/LiveCalls.h"

#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/Keychain.h"

namespace LiveCalls {

namespace {
FunPayLiveAPI& api()
{
    return FunPayLiveAPI::shared();
}
}  // namespace

QString cleanKey(const QString& key)
{
    return FunPayLiveAPI::cleanKey(key);
}

QCoro::Task<Account> signIn(QString key)
{
    co_return co_await api().signIn(std::move(key));
}

qint64 userId()
{
    return api().userId();
}

QCoro::Task<QString> get(QString path)
{
    co_return co_await api().get(std::move(path));
}

QCoro::Task<QList<Chat>> parseChats(QString html)
{
    co_return co_await api().readChats(std::move(html));
}

QCoro::Task<QList<Lot>> parseLots(QString html)
{
    QList<Lot> lots = co_await api().readLots(std::move(html));
    // The reader fills these with zeros and the time of reading; none of them comes from the page.
    for (Lot& lot : lots) {
        lot.viewsUnknown = true;
        lot.soldUnknown = true;
        lot.createdUnknown = true;
        lot.raisedUnknown = true;
    }
    co_return lots;
}

QCoro::Task<QList<Order>> fetchOrders()
{
    co_return co_await api().fetchOrders();
}

QCoro::Task<QList<Message>> history(QString node)
{
    co_return co_await api().history(std::move(node), std::nullopt);
}

QCoro::Task<QList<Message>> poll(QString node, qint64 lastId)
{
    co_return co_await api().poll(std::move(node), lastId);
}

QCoro::Task<> send(QString node, QString text)
{
    co_await api().send(std::move(node), std::move(text));
}

QCoro::Task<> setActive(QString offerId, bool active)
{
    co_await api().setActive(std::move(offerId), active);
}

QCoro::Task<> updateOffer(QString offerId, std::optional<double> price, std::optional<qint64> amount)
{
    co_await api().updateOffer(std::move(offerId), price, amount);
}

QCoro::Task<QStringList> raiseAll()
{
    co_return co_await api().raiseAll();
}

QCoro::Task<QStringList> raiseGame(QStringList nodes)
{
    co_return co_await api().raiseGame(std::move(nodes));
}

QCoro::Task<> orderAction(QString orderId, QString action)
{
    co_await api().orderAction(std::move(orderId), std::move(action));
}

QCoro::Task<bool> keychainSave(QString value, QString account)
{
    co_return co_await Keychain::current().save(std::move(value), std::move(account));
}

QCoro::Task<std::optional<QString>> keychainRead(QString account)
{
    co_return co_await Keychain::current().read(std::move(account));
}

}  // namespace LiveCalls
