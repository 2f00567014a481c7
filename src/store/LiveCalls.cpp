#include "store/LiveCalls.h"

#include "marketplace/FunPayClient.h"
#include "marketplace/FunPayLiveAPI.h"
#include "marketplace/HTML.h"
#include "marketplace/Keychain.h"
#include "marketplace/OffThread.h"
#include "marketplace/PageScan.h"
#include "marketplace/RequestBudget.h"

namespace LiveCalls {

namespace {
FunPayLiveAPI& api()
{
    return FunPayLiveAPI::shared();
}

void noteFailure(const FunPayError& error)
{
    if (RequestBudget::endsSession(error))
        endSession();
}

// The call's result (none for a call that gives none), or its failure after a session end has
// closed the budget.
template <typename T>
QCoro::Task<T> watched(QCoro::Task<T> call)
{
    try {
        co_return co_await std::move(call);
    } catch (const FunPayError& error) {
        noteFailure(error);
        throw;
    }
}

}  // namespace

QString cleanKey(const QString& key)
{
    return FunPayLiveAPI::cleanKey(key);
}

QCoro::Task<Account> signIn(QString key)
{
    // A new sign-in is the seller connecting again: requests may leave once more.
    api().budget().open();
    co_return co_await watched(api().signIn(std::move(key)));
}

// Read without waiting; connectTask calls it after signIn to build the profile path.
qint64 userId()
{
    return api().userId();
}

QCoro::Task<QString> get(QString path)
{
    co_return co_await watched(api().get(std::move(path)));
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
    co_return co_await watched(api().fetchOrders());
}

QCoro::Task<QList<Message>> history(QString node)
{
    co_return co_await watched(api().history(std::move(node), std::nullopt));
}

QCoro::Task<QList<Message>> poll(QString node, qint64 lastId)
{
    co_return co_await watched(api().poll(std::move(node), lastId));
}

QCoro::Task<> send(QString node, QString text)
{
    co_await watched(api().send(std::move(node), std::move(text)));
}

QCoro::Task<> setActive(QString offerId, bool active)
{
    co_await watched(api().setActive(std::move(offerId), active));
}

QCoro::Task<> updateOffer(QString offerId, std::optional<double> price, std::optional<qint64> amount)
{
    co_await watched(api().updateOffer(std::move(offerId), price, amount));
}

QCoro::Task<QStringList> raiseAll()
{
    co_return co_await watched(api().raiseAll());
}

QCoro::Task<QStringList> raiseGame(QStringList nodes)
{
    co_return co_await watched(api().raiseGame(std::move(nodes)));
}

QCoro::Task<> orderAction(QString orderId, QString action)
{
    co_await watched(api().orderAction(std::move(orderId), std::move(action)));
}

RequestBudget& budget()
{
    return api().budget();
}

QCoro::Task<bool> signedOut(QString html)
{
    // Every page of the marketplace carries its app data; a visitor's says user 0.
    const auto read = [html] {
        const std::optional<QJsonObject> app = FunPayClient::appData(html);
        if (!app)
            return false;
        const std::optional<qint64> id = FunPayLiveAPI::intValue(app->value(QStringLiteral("userId")));
        return id && *id <= 0;
    };
    co_return co_await OffThread::read(read);
}

QCoro::Task<std::optional<double>> balanceIn(QString html)
{
    // The badge sign-in reads, read the same way: case-sensitively, in a linear scan.
    const auto read = [html]() -> std::optional<double> {
        const std::optional<QStringView> badge = PageScan::classText(
            html, {QStringLiteral("badge-balance"), QStringLiteral("balances-value")}, Qt::CaseSensitive, false);
        if (!badge)
            return std::nullopt;
        return HTML::number(HTML::clean(badge->toString()));
    };
    co_return co_await OffThread::read(read);
}

void endSession()
{
    api().budget().close();
}

LiveRead::Outcome outcomeOf(const FunPayError& error)
{
    if (RequestBudget::endsSession(error))
        return LiveRead::Outcome::SessionEnded;
    switch (error.kind()) {
    case FunPayError::Kind::Network:
        return LiveRead::Outcome::Unreachable;
    case FunPayError::Kind::BadStatus:
        // A server in trouble, a request rate refused, or the site's guard in front (it answers
        // 403 with its check page): asking again soon only makes it worse.
        return error.status() >= 500 || error.status() == 429 || error.status() == 403
                   ? LiveRead::Outcome::Unreachable
                   : LiveRead::Outcome::Failed;
    case FunPayError::Kind::Parse:
        // The transport's words for a browser check page served with 200.
        return error.text() == u"Cloudflare challenge" ? LiveRead::Outcome::Unreachable : LiveRead::Outcome::Failed;
    case FunPayError::Kind::Blocked:
    case FunPayError::Kind::InvalidKey:
        break;
    }
    return LiveRead::Outcome::Failed;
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
