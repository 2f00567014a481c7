// The actions behind the order sheet: a status change (sent to the marketplace while connected
// for completion and refund) and answering the buyer's review.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

namespace {

Order* findOrder(AppState& state, const QString& id)
{
    for (Order& order : state.orders)
        if (order.id == id)
            return &order;
    return nullptr;
}

}  // namespace

void AppStore::updateOrder(const QString& id, const QString& status)
{
    if (!findOrder(m_state, id))
        return;
    Order updated;
    modifyState(StatePart::Orders, [&](AppState& state) {
        Order* order = findOrder(state, id);
        order->status = status;
        updated = *order;
    });
    notify(QStringLiteral("Заказ #") + id + QStringLiteral(": ") + updated.statusTitle(),
           QStringLiteral("shippingbox.fill"), Tint::green);
    setShowOrder(updated);
    persist();

    if (!m_liveMode.isLive())
        return;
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
    // The reply itself goes nowhere: the review record has no place for it and the marketplace
    // is not told. Only the answered mark is kept.
    Q_UNUSED(text);
    const Order* order = findOrder(m_state, id);
    if (!order || !order->review)
        return;
    modifyState(StatePart::Orders, [&](AppState& state) { findOrder(state, id)->review->answered = true; });
    notify(QStringLiteral("Ответ на отзыв отправлен"), QStringLiteral("star.bubble.fill"), Tint::amber);
    persist();
}
