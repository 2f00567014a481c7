// The actions behind the order sheet: a status change (sent to the marketplace while connected
// for completion and refund) and answering the buyer's review.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include "model/Fmt.h"

#include <QUrl>

namespace {

Order* findOrder(AppState& state, const QString& id)
{
    for (Order& order : state.orders)
        if (order.id == id)
            return &order;
    return nullptr;
}

// The demo data's stored history follows the seller's refunds: the day the order was made loses
// (or, back from a refund, gets again) what the order brought. Live data's history is made from
// the orders themselves.
void followInStoredSeries(AppState& state, const Order& order, bool wasRefunded, bool refunded)
{
    if (wasRefunded == refunded)
        return;
    const std::optional<QDateTime> created = Fmt::parse(order.createdAt);
    if (!created)
        return;
    const QString day = created->toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    for (StatPoint& point : state.stats.series)
        if (point.date == day)
            point.revenue += (refunded ? -1 : 1) * (order.price - order.fee);
}

}  // namespace

void AppStore::updateOrder(const QString& id, const QString& status)
{
    if (!findOrder(m_state, id))
        return;
    Order updated;
    const bool demoData = !liveData();
    modifyState(StatePart::Orders | StatePart::Stats, [&](AppState& state) {
        Order* order = findOrder(state, id);
        const bool wasRefunded = order->status == u"refunded";
        order->status = status;
        updated = *order;
        if (demoData)
            followInStoredSeries(state, updated, wasRefunded, status == u"refunded");
    });
    notify(QStringLiteral("Заказ #") + id + QStringLiteral(": ") + updated.statusTitle(),
           QStringLiteral("shippingbox.fill"), Tint::green);
    setShowOrder(updated);
    persist();

    const bool marketplaceKnows = status == u"completed" || status == u"refunded";
    if (!m_liveMode.isLive()) {
        if (marketplaceKnows && offlineLive())
            noteStaysLocal();
        return;
    }
    if (status == u"completed")
        sendOrderAction(this, id, QStringLiteral("complete"));
    else if (status == u"refunded")
        sendOrderAction(this, id, QStringLiteral("refund"));
}

QCoro::Task<> AppStore::sendOrderAction(QPointer<AppStore> self, QString id, QString action)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    std::optional<FunPayError> failure;
    try {
        co_await LiveCalls::orderAction(id, action);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (self && failure && self->sameSession(session))
        self->notify(failure->description(), QStringLiteral("exclamationmark.triangle.fill"), Tint::red);
}

void AppStore::replyReview(const QString& id, const QString& text)
{
    const Order* order = findOrder(m_state, id);
    if (!order || !order->review)
        return;
    modifyState(StatePart::Orders, [&](AppState& state) {
        Order* answered = findOrder(state, id);
        answered->review->answered = true;
        answered->reply = text;
    });
    // The client has no way to post an answer: it is kept with the order, and for an order of the
    // marketplace the seller is sent to its page to publish it there.
    if (liveData())
        notify(QStringLiteral("Ответ сохранён здесь — опубликуйте его на странице заказа"),
               QStringLiteral("star.bubble.fill"), Tint::amber);
    else
        notify(QStringLiteral("Ответ на отзыв сохранён"), QStringLiteral("star.bubble.fill"), Tint::amber);
    persist();
}

QString AppStore::orderPageUrl(const QString& id) const
{
    return marketplaceUrl(QStringLiteral("/orders/") + QString::fromUtf8(QUrl::toPercentEncoding(id)) + u'/');
}
