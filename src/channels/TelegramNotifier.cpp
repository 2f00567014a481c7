#include "channels/TelegramNotifier.h"

#include "automation/AutomationEngine.h"
#include "channels/KeyScrub.h"
#include "channels/TelegramOutbox.h"
#include "channels/TelegramTexts.h"
#include "live/LiveEvents.h"
#include "store/AppStore.h"

TelegramNotifier::TelegramNotifier(AppStore& store, LiveEvents& events, TelegramOutbox& outbox,
                                   std::function<bool()> windowActive, QObject* parent)
    : QObject(parent), m_store(store), m_outbox(outbox), m_windowActive(std::move(windowActive))
{
    m_queues = queueSizes();
    connect(&events, &LiveEvents::incomingMessages, this, &TelegramNotifier::onIncoming);
    connect(&events, &LiveEvents::newOrder, this, &TelegramNotifier::onNewOrder);
    connect(&events, &LiveEvents::sessionEnded, this,
            [this](const QString& text) { m_outbox.post(TelegramTexts::sessionEnded(text)); });
    connect(&events, &LiveEvents::balanceChanged, this, &TelegramNotifier::onBalance);
    connect(&store, &AppStore::stateChanged, this, &TelegramNotifier::onStateChanged);
}

void TelegramNotifier::keysDelivered(const QString& orderId, qint64 count)
{
    m_outbox.post(TelegramTexts::keysDelivered(orderId, count));
}

void TelegramNotifier::deliveryFailed(const QString& orderId, qint64 count)
{
    m_outbox.post(TelegramTexts::deliveryFailed(orderId, count));
}

void TelegramNotifier::onIncoming(const QString& node, const QList<Message>& messages)
{
    // In front, the seller sees it already.
    if (m_windowActive && m_windowActive())
        return;
    QString dialogName;
    for (const Chat& chat : m_store.state().chats)
        if (chat.node == node)
            dialogName = chat.name;
    const QStringList keys = KeyScrub::keysOf(m_store.state());
    for (const Message& message : messages) {
        // The marketplace's own notices about an order come as the order itself.
        if (message.own || message.kind != u"text")
            continue;
        // Hidden before the text is cut, so no part of a key is left at the cut.
        const QString text = KeyScrub::hide(message.text, keys);
        m_outbox.post(TelegramTexts::buyerMessage(message.author.isEmpty() ? dialogName : message.author, text));
    }
}

void TelegramNotifier::onNewOrder(const Order& order)
{
    if (order.status == u"paid")
        m_outbox.post(TelegramTexts::newOrder(order));
}

void TelegramNotifier::onBalance(double before, double after)
{
    const double threshold = m_store.state().settings.budgetAlert;
    if (threshold > 0 && before < threshold && after >= threshold)
        m_outbox.post(TelegramTexts::balanceAbove(after, threshold));
}

QHash<QString, qsizetype> TelegramNotifier::queueSizes() const
{
    QHash<QString, qsizetype> sizes;
    const AppState& state = m_store.state();
    for (const Lot& lot : state.lots)
        if (lot.autoDelivery)
            sizes.insert(lot.id, state.stock.value(lot.id).keys.size());
    return sizes;
}

void TelegramNotifier::onStateChanged(StateParts parts)
{
    if (!(parts & (StatePart::Stock | StatePart::Lots)))
        return;
    const QHash<QString, qsizetype> sizes = queueSizes();
    // A state replaced whole (the demo data back, a reset) is a new start, not keys taken.
    if (parts == StateParts(StatePart::Everything)) {
        m_queues = sizes;
        return;
    }
    // Told when a queue crosses the line on its way down, not while it stays below it; the line is
    // the one the window and the desktop are told by.
    for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it) {
        const auto before = m_queues.constFind(it.key());
        if (before == m_queues.constEnd() || *it >= *before)
            continue;
        QString title;
        for (const Lot& lot : m_store.state().lots)
            if (lot.id == it.key())
                title = lot.title;
        if (*it == 0)
            m_outbox.post(TelegramTexts::stockEmpty(title));
        else if (*it < AutomationEngine::kLowStock && *before >= AutomationEngine::kLowStock)
            m_outbox.post(TelegramTexts::stockLow(title, *it));
    }
    m_queues = sizes;
}
