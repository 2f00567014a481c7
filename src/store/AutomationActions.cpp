// The store's side of automation that acts: the master switch, paused dialogs, the lots' key
// issuing mark, automatic messages, and the delivery records that make key issuing exactly once.
// What to do and when is the engine's (automation/AutomationEngine); the state changes here.

#include "store/AppStore.h"
#include "store/LiveCalls.h"

#include "common/Clock.h"
#include "model/Fmt.h"

#include <algorithm>

namespace {

const QString kReserved = QStringLiteral("reserved");

Delivery* findDelivery(AppState& state, const QString& orderId)
{
    for (Delivery& delivery : state.deliveries)
        if (delivery.orderId == orderId)
            return &delivery;
    return nullptr;
}

// Finished records go after their time; one still reserved holds keys that belong to its order,
// and stays until it is finished.
void dropOldDeliveries(QList<Delivery>& deliveries, const QDateTime& now)
{
    const qint64 oldest = now.addDays(-AppStore::kKeepDeliveriesDays).toMSecsSinceEpoch();
    deliveries.removeIf(
        [&](const Delivery& delivery) { return delivery.state != kReserved && Fmt::sortKey(delivery.at) < oldest; });
}

}  // namespace

QString AppStore::automationModeOf(const QString& setting)
{
    return setting == u"trial" || setting == u"on" ? setting : QStringLiteral("off");
}

void AppStore::setAutomationMode(const QString& mode)
{
    const QString next = automationModeOf(mode);
    const QString current = automationModeOf(m_state.settings.automationMode);
    if (next == current && m_state.settings.automationMode == next)
        return;
    const QString now = Fmt::nowIso();
    modifyState(StatePart::Settings, [&](AppState& state) {
        state.settings.automationMode = next;
        // Only what happens from now on is acted upon: orders paid before this moment keep their
        // way of being handed over.
        if (current == u"off" && next != u"off")
            state.settings.automationSince = now;
    });
    const QString text = next == u"on" ? QStringLiteral("Автоматизация действует")
                         : next == u"trial" ? QStringLiteral("Автоматизация в пробном режиме: только журнал")
                                            : QStringLiteral("Автоматизация выключена");
    log(QStringLiteral("automation"), text);
    notify(text, QStringLiteral("wand.and.stars"), next == u"on" ? Tint::green : Tint::blue);
}

bool AppStore::isChatPaused(const QString& node) const
{
    return m_state.pausedChats.contains(node);
}

void AppStore::setChatPaused(const QString& node, bool paused)
{
    if (isChatPaused(node) == paused)
        return;
    modifyState(StatePart::Chats, [&](AppState& state) {
        if (paused)
            state.pausedChats.append(node);
        else
            state.pausedChats.removeAll(node);
    });
    QString name = node;
    for (const Chat& chat : m_state.chats)
        if (chat.node == node)
            name = chat.name;
    notify(paused ? QStringLiteral("Автоответы для ") + name + QStringLiteral(" отключены")
                  : QStringLiteral("Автоответы для ") + name + QStringLiteral(" снова включены"),
           QStringLiteral("wand.and.stars"), Tint::blue);
    persist();
}

void AppStore::setLotAutoDelivery(const QString& lotId, bool on)
{
    const auto lot =
        std::find_if(m_state.lots.cbegin(), m_state.lots.cend(), [&](const Lot& l) { return l.id == lotId; });
    if (lot == m_state.lots.cend() || lot->autoDelivery == on)
        return;
    const QString title = lot->title;
    modifyState(StatePart::Lots | StatePart::Stock, [&](AppState& state) {
        for (Lot& l : state.lots)
            if (l.id == lotId)
                l.autoDelivery = on;
        // Marked here, the lot's queue is kept here, even while it is still empty.
        if (on && !state.stock.contains(lotId))
            state.stock.insert(lotId, Stock{});
    });
    notify((on ? QStringLiteral("Автовыдача включена: ") : QStringLiteral("Автовыдача выключена: ")) + title,
           QStringLiteral("key.fill"), on ? Tint::green : Tint::textSecondary);
    persist();
}

void AppStore::reveal(const QString& node, const QString& orderId)
{
    if (!orderId.isEmpty()) {
        for (const Order& order : m_state.orders) {
            if (order.id == orderId) {
                select(AppSection::Orders);
                setShowOrder(order);
                return;
            }
        }
    }
    if (node.isEmpty()) {
        select(AppSection::Orders);  // an order no longer listed: its list, at least
        return;
    }
    select(AppSection::Chats);
    setSelectedChat(node);
}

AutomationCounts AppStore::automationToday() const
{
    AutomationCounts counts;
    const QDate today = Clock::current().now().toLocalTime().date();
    const QString trial = QStringLiteral("Проба: ");
    // Newest first: the first entry of an earlier day ends today's.
    for (const LogEntry& entry : m_state.autoLog) {
        const std::optional<QDateTime> at = Fmt::parse(entry.at);
        if (!at || at->toLocalTime().date() < today)
            break;
        const bool tried = entry.text.startsWith(trial);
        if (entry.kind == u"autoreply")
            ++(tried ? counts.trialReplies : counts.replies);
        else if (entry.kind == u"delivery")
            ++(tried ? counts.trialDeliveries : counts.deliveries);
    }
    return counts;
}

QCoro::Task<AppStore::AutoSend> AppStore::sendAutomatic(QString node, QString text)
{
    return sendAutomaticTask(this, std::move(node), std::move(text));
}

QCoro::Task<AppStore::AutoSend> AppStore::sendAutomaticTask(QPointer<AppStore> self, QString node, QString text)
{
    if (self->m_liveMode.kind == LiveMode::Kind::Demo) {
        self->appendOwnMessage(node, text, false, Message::Delivery::Delivered);
        self->persist();
        co_return AutoSend{true, {}};
    }
    if (!self->m_liveMode.isLive())
        co_return AutoSend{false, QStringLiteral("нет связи с FunPay")};

    const LiveActionScope scope(self);
    // The marketplace's copy comes with the next reading of the dialog, which also tells the
    // buyer's next message as news; reading the history here would take that from the live session.
    try {
        co_await LiveCalls::send(node, text);
    } catch (const FunPayError& error) {
        co_return AutoSend{false, error.description()};
    }
    co_return AutoSend{true, {}};
}

QCoro::Task<std::optional<QList<Message>>> AppStore::buyerHistory(QString node)
{
    return buyerHistoryTask(this, std::move(node));
}

QCoro::Task<std::optional<QList<Message>>> AppStore::buyerHistoryTask(QPointer<AppStore> self, QString node)
{
    if (!self->m_liveMode.isLive())
        co_return self->m_state.messages.value(node);
    try {
        co_return co_await LiveCalls::history(node);
    } catch (const FunPayError&) {
        co_return std::nullopt;
    }
}

AppStore::Reservation AppStore::reserveKeys(const QString& orderId, const QString& lotId, const QString& node,
                                            qint64 count)
{
    const qsizetype waiting = m_state.stock.value(lotId).keys.size();
    if (count <= 0 || waiting < count)
        return Reservation::TooFewKeys;
    if (std::any_of(m_state.deliveries.cbegin(), m_state.deliveries.cend(),
                    [&](const Delivery& delivery) { return delivery.orderId == orderId; }))
        return Reservation::Recorded;

    const QDateTime now = Clock::current().now();
    modifyState(StatePart::Stock, [&](AppState& state) {
        Stock& stock = state.stock[lotId];
        dropOldDeliveries(state.deliveries, now);
        state.deliveries.append(
            Delivery{orderId, lotId, stock.keys.mid(0, count), node, kReserved, Fmt::isoString(now)});
        stock.keys.remove(0, count);
    });
    // On disk before the message leaves: whatever happens next, these keys belong to this order.
    if (flushPendingSave())
        return Reservation::Reserved;

    // Not written: a crash now would lose the reservation, so nothing is sent and the keys go back.
    modifyState(StatePart::Stock, [&](AppState& state) {
        const auto at = std::find_if(state.deliveries.begin(), state.deliveries.end(),
                                     [&](const Delivery& delivery) { return delivery.orderId == orderId; });
        if (at == state.deliveries.end())
            return;
        Stock& stock = state.stock[lotId];
        stock.keys = at->keys + stock.keys;
        state.deliveries.erase(at);
    });
    persist();
    return Reservation::NotSaved;
}

void AppStore::deliverySent(const QString& orderId)
{
    const auto at = std::find_if(m_state.deliveries.cbegin(), m_state.deliveries.cend(),
                                 [&](const Delivery& d) { return d.orderId == orderId && d.state == kReserved; });
    if (at == m_state.deliveries.cend())
        return;
    modifyState(StatePart::Stock, [&](AppState& state) {
        Delivery* delivery = findDelivery(state, orderId);
        delivery->state = QStringLiteral("sent");
        state.stock[delivery->lotId].delivered += delivery->keys.size();
    });
    persist();
}

bool AppStore::recordFallback(const QString& orderId, const QString& lotId, const QString& node)
{
    if (std::any_of(m_state.deliveries.cbegin(), m_state.deliveries.cend(),
                    [&](const Delivery& delivery) { return delivery.orderId == orderId; }))
        return false;
    const QDateTime now = Clock::current().now();
    modifyState(StatePart::Stock, [&](AppState& state) {
        dropOldDeliveries(state.deliveries, now);
        state.deliveries.append(Delivery{orderId, lotId, {}, node, QStringLiteral("fallback"), Fmt::isoString(now)});
    });
    if (flushPendingSave())
        return true;
    modifyState(StatePart::Stock, [&](AppState& state) {
        state.deliveries.removeIf([&](const Delivery& delivery) { return delivery.orderId == orderId; });
    });
    persist();
    return false;
}
