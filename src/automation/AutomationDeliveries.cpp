// Key issuing for paid orders, exactly once. The keys leave the queue into a record of the order
// that is on disk before the message goes; a record that may have been sent (a failed try, or one
// left by an earlier run) is checked against the buyer's dialog before it is sent again; and its
// keys are never given to another order.

#include "automation/AutomationEngine.h"

#include "common/Clock.h"
#include "model/Fmt.h"
#include "store/AppStore.h"
#include "store/LotMatch.h"
#include "store/TemplatePlaceholders.h"

#include <QMetaObject>

#include <algorithm>

namespace {

QString keysText(qint64 count)
{
    return Fmt::count(count, QStringLiteral("ключ"), QStringLiteral("ключа"), QStringLiteral("ключей"));
}

const Lot* lotOf(const AppState& state, const QString& lotId)
{
    for (const Lot& lot : state.lots)
        if (lot.id == lotId)
            return &lot;
    return nullptr;
}

TemplatePlaceholders::Values valuesFor(const Order& order, const QString& buyer)
{
    TemplatePlaceholders::Values values;
    values.username = buyer;
    values.orderId = order.id;
    values.lot = order.title;
    values.price = Fmt::money(order.price);
    return values;
}

// Every key shows in one of the seller's messages: the buyer has them.
bool holdsKeys(const QList<Message>& history, const QList<QString>& keys)
{
    return std::all_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
        return std::any_of(history.cbegin(), history.cend(),
                           [&](const Message& message) { return message.own && message.text.contains(key); });
    });
}

}  // namespace

void AutomationEngine::scheduleDeliveries()
{
    if (m_delivering) {
        m_deliverAgain = true;
        return;
    }
    if (m_deliveryQueued)
        return;
    // After the change that asked has been made whole (a connection replaces several parts).
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_deliveryQueued = false;
            deliveryTask(this);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> AutomationEngine::deliveryTask(QPointer<AutomationEngine> self)
{
    if (self->m_delivering)
        co_return;
    self->m_delivering = true;
    do {
        self->m_deliverAgain = false;
        if (!self->m_store || !self->delivering())
            break;
        // What was reserved before goes first: those keys are already the buyers'.
        QStringList open;
        for (const Delivery& delivery : self->m_store->state().deliveries)
            if (delivery.state == u"reserved")
                open.append(delivery.orderId);
        for (const QString& orderId : std::as_const(open)) {
            co_await finishReserved(self, orderId);
            if (!self || !self->m_store)
                co_return;
        }
        QStringList waiting;
        for (const Order& order : self->m_store->state().orders)
            if (self->candidate(order))
                waiting.append(order.id);
        for (const QString& orderId : std::as_const(waiting)) {
            co_await deliverOrder(self, orderId);
            if (!self || !self->m_store)
                co_return;
        }
    } while (self->m_deliverAgain);
    self->m_delivering = false;
}

bool AutomationEngine::candidate(const Order& order) const
{
    const AppState& state = m_store->state();
    if (order.status != u"paid" || !state.settings.automationSince)
        return false;
    const std::optional<qint64> since = Fmt::parseMSecs(*state.settings.automationSince);
    const std::optional<qint64> created = Fmt::parseMSecs(order.createdAt);
    // The marketplace dates orders to the minute: one paid in the minute the switch was turned counts.
    if (!since || !created || *created < *since / 60000 * 60000)
        return false;
    if (std::any_of(state.deliveries.cbegin(), state.deliveries.cend(),
                    [&](const Delivery& delivery) { return delivery.orderId == order.id; }))
        return false;
    const Lot* lot = lotOf(state, order.lotId);
    // The marketplace's own key issuing marks a lot on its page too; only a lot whose queue is kept
    // here is this program's to serve (else its buyer would hear that the keys ran out).
    return !order.lotId.isEmpty() && lot && lot->autoDelivery && state.stock.contains(order.lotId);
}

bool AutomationEngine::retryDue(const QString& orderId) const
{
    const auto it = m_retry.constFind(orderId);
    return it == m_retry.cend() || it->at <= Clock::current().now();
}

void AutomationEngine::retryLater(const QString& orderId)
{
    Retry& retry = m_retry[orderId];
    ++retry.failures;
    const qint64 wait =
        std::min<qint64>(kFirstRetry.count() << std::min(retry.failures - 1, 10), kLongestRetry.count());
    retry.at = Clock::current().now().addMSecs(wait);
}

QCoro::Task<> AutomationEngine::deliverOrder(QPointer<AutomationEngine> self, QString orderId)
{
    // The run's list was made before the sends ahead of this one; the seller may have turned
    // automation off meanwhile (the phone's /pause), or the connection gone.
    const std::optional<Order> found = self->orderById(orderId);
    if (!found || !self->delivering() || !self->candidate(*found) || !self->retryDue(orderId))
        co_return;
    const Order order = *found;
    const AppState& state = self->m_store->state();
    const std::optional<QString> node = dialogFor(state, order);
    if (!node) {
        // The marketplace's message may come with a later reading; until then nothing is sent.
        if (!self->m_toldNoDialog.contains(orderId)) {
            self->m_toldNoDialog.insert(orderId);
            const QString text = QStringLiteral("Заказ #") + orderId +
                                 QStringLiteral(": не найден диалог с покупателем ") + order.buyer +
                                 QStringLiteral(" — ключ не выдан");
            self->record(QStringLiteral("error"), text, {}, orderId);
            self->tell(text, order.title, Tint::red, {}, orderId);
            if (self->mode() == Mode::On)
                Q_EMIT self->deliveryFailed(orderId, LotMatch::pieces(order.title));
        }
        co_return;
    }

    const qint64 count = LotMatch::pieces(order.title);
    const qsizetype waiting = state.stock.value(order.lotId).keys.size();
    const QString buyer = self->buyerName(*node, order.buyer);
    if (self->mode() == Mode::Trial) {
        if (!self->m_trialTold.contains(orderId)) {
            self->m_trialTold.insert(orderId);
            self->record(QStringLiteral("delivery"),
                         waiting >= count ? QStringLiteral("Выдал бы ") + keysText(count) +
                                                QStringLiteral(" по заказу #") + orderId + QStringLiteral(" · ") + buyer
                                          : QStringLiteral("В очереди меньше ") + keysText(count) +
                                                QStringLiteral(" — отправил бы запасной текст по заказу #") + orderId,
                         *node, orderId);
        }
        co_return;
    }
    if (waiting < count) {
        co_await sendFallback(self, order, *node, count);
        co_return;
    }

    switch (self->m_store->reserveKeys(orderId, order.lotId, *node, count)) {
    case AppStore::Reservation::Reserved: break;
    case AppStore::Reservation::TooFewKeys:
    case AppStore::Reservation::Recorded: co_return;
    case AppStore::Reservation::NotSaved:
        // Without the record on disk a crash could hand the keys out twice; nothing is sent.
        self->retryLater(orderId);
        if (!self->m_toldFailure.contains(orderId)) {
            self->m_toldFailure.insert(orderId);
            self->record(QStringLiteral("error"),
                         QStringLiteral("Заказ #") + orderId +
                             QStringLiteral(": не удалось записать файл состояния — ключи не выданы, повторю позже"),
                         *node, orderId);
            Q_EMIT self->deliveryFailed(orderId, count);
        }
        co_return;
    }
    self->m_fresh.insert(orderId);
    self->checkStock(order.lotId, waiting, count);
    co_await finishReserved(self, orderId);
}

QCoro::Task<> AutomationEngine::finishReserved(QPointer<AutomationEngine> self, QString orderId)
{
    const std::optional<Delivery> found = self->reservedRecord(orderId);
    if (!found || self->mode() != Mode::On || !self->delivering() || !self->retryDue(orderId))
        co_return;
    const Delivery record = *found;
    const std::optional<Order> order = self->orderById(orderId);
    // An order no longer waiting (refunded, completed) gets nothing more; its keys stay with it.
    const bool stillPaid = order && order->status == u"paid";

    if (!self->m_fresh.remove(orderId)) {
        // An earlier try, or an earlier run, may have got the message out: the dialog tells.
        const std::optional<QList<Message>> history = co_await self->m_store->buyerHistory(record.node);
        if (!self || !self->m_store)
            co_return;
        if (!history) {
            self->retryLater(orderId);
            co_return;
        }
        if (holdsKeys(*history, record.keys)) {
            self->delivered(record, true);
            co_return;
        }
    }
    if (!stillPaid)
        co_return;

    const QString buyer = self->buyerName(record.node, order->buyer);
    const QString& message = self->m_store->state().settings.autodelivery.message;
    const QString keys = record.keys.join(u'\n');
    TemplatePlaceholders::Values values = valuesFor(*order, buyer);
    values.key = keys;
    QString text = TemplatePlaceholders::fillAutomatic(message, values);
    // A message that forgot its {key} still carries the keys: that is what was paid for.
    if (!message.contains(QStringLiteral("{key}")))
        text += u'\n' + keys;

    self->m_book.note(SendBook::Kind::Delivery, record.node, text, Clock::current().now());
    const AppStore::AutoSend sent = co_await self->m_store->sendAutomatic(record.node, text);
    if (!self || !self->m_store)
        co_return;
    if (sent.sent) {
        self->delivered(record, false);
        co_return;
    }
    self->retryLater(orderId);
    if (!self->m_toldFailure.contains(orderId)) {
        self->m_toldFailure.insert(orderId);
        const QString text2 = QStringLiteral("Заказ #") + orderId + QStringLiteral(": ключи не отправлены (") +
                              sent.failure + QStringLiteral(") — повторю позже");
        self->record(QStringLiteral("error"), text2, record.node, orderId);
        self->tell(text2, order->title, Tint::amber, record.node, orderId);
        Q_EMIT self->deliveryFailed(orderId, record.keys.size());
    }
}

QCoro::Task<> AutomationEngine::sendFallback(QPointer<AutomationEngine> self, Order order, QString node, qint64 count)
{
    if (!self->m_store->recordFallback(order.id, order.lotId, node)) {
        self->retryLater(order.id);
        co_return;
    }
    const QString buyer = self->buyerName(node, order.buyer);
    const QString text = TemplatePlaceholders::fillAutomatic(self->m_store->state().settings.autodelivery.fallbackText,
                                                    valuesFor(order, buyer));
    QString outcome = QStringLiteral(" — запасной текст не задан");
    if (!text.trimmed().isEmpty()) {
        self->m_book.note(SendBook::Kind::Delivery, node, text, Clock::current().now());
        const AppStore::AutoSend sent = co_await self->m_store->sendAutomatic(node, text);
        if (!self || !self->m_store)
            co_return;
        outcome = sent.sent ? QStringLiteral(", покупателю отправлен запасной текст")
                            : QStringLiteral(", запасной текст не отправлен: ") + sent.failure;
    }
    const QString summary =
        QStringLiteral("Заказ #") + order.id + QStringLiteral(": в очереди нет ") + keysText(count) + outcome;
    self->record(QStringLiteral("error"), summary, node, order.id);
    self->tell(summary, order.title, Tint::red, node, order.id);
    Q_EMIT self->deliveryFailed(order.id, count);
}

void AutomationEngine::delivered(const Delivery& delivery, bool foundInHistory)
{
    m_store->deliverySent(delivery.orderId);
    m_retry.remove(delivery.orderId);
    m_toldFailure.remove(delivery.orderId);
    const std::optional<Order> order = orderById(delivery.orderId);
    const QString buyer = buyerName(delivery.node, order ? order->buyer : QString());
    const QString text = QStringLiteral("Выдано ") + keysText(delivery.keys.size()) + QStringLiteral(" по заказу #") +
                         delivery.orderId + QStringLiteral(" · ") + buyer +
                         (foundInHistory ? QStringLiteral(" (сообщение уже было в диалоге)") : QString());
    record(QStringLiteral("delivery"), text, delivery.node, delivery.orderId);
    m_store->notify(QStringLiteral("Выдано ") + keysText(delivery.keys.size()) + QStringLiteral(" по заказу #") +
                        delivery.orderId,
                    QStringLiteral("key.fill"), Tint::green);
    Q_EMIT keysDelivered(delivery.orderId, delivery.keys.size());
}

void AutomationEngine::checkStock(const QString& lotId, qsizetype before, qsizetype taken)
{
    if (before >= kLowStock)
        m_lowStockTold.remove(lotId);
    const qsizetype left = before - taken;
    if (left >= kLowStock || m_lowStockTold.contains(lotId))
        return;
    m_lowStockTold.insert(lotId);
    const Lot* lot = lotOf(m_store->state(), lotId);
    const QString title = lot ? lot->title : lotId;
    const QString text = left == 0 ? QStringLiteral("Ключи закончились: ") + title
                                   : QStringLiteral("Осталось ") + keysText(left) + QStringLiteral(": ") + title;
    record(QStringLiteral("stock"), text, {}, {});
    tell(text, QStringLiteral("Добавьте ключи в очередь лота на экране «Автоматизация»"), Tint::amber, {}, {});
}
