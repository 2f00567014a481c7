#include "automation/AutomationEngine.h"

#include "live/LiveSession.h"
#include "store/AppStore.h"

#include <QRegularExpression>

namespace {

const QString kTrial = QStringLiteral("Проба: ");

// The order code in a marketplace message, as the site writes it: "#" and the code, then no
// further letter or digit.
bool namesOrder(const QString& text, const QString& code)
{
    const QString mark = u'#' + code;
    for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1)) {
        const qsizetype end = at + mark.size();
        if (end == text.size() || !text.at(end).isLetterOrNumber())
            return true;
    }
    return false;
}

}  // namespace

AutomationEngine::AutomationEngine(AppStore& store, LiveSession& live, QObject* parent)
    : QObject(parent), m_store(&store)
{
    connect(&live.events(), &LiveEvents::incomingMessages, this, &AutomationEngine::onIncoming);
    // A simulated message is the demo's; in live mode it never reached the buyer, so nothing answers it.
    connect(&store, &AppStore::messageSimulated, this, [this](const QString& node, const Message& message) {
        if (m_store && m_store->liveMode().kind == LiveMode::Kind::Demo)
            onIncoming(node, {message});
    });
    // Orders paid while connected, and while the program was closed (read at the connection),
    // reach the state; a marked lot, new keys or the switch turned on may make one deliverable.
    connect(&store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts & (StatePart::Orders | StatePart::Lots | StatePart::Stock | StatePart::Settings | StatePart::Mode))
            scheduleDeliveries();
    });
    connect(&store, &AppStore::liveModeChanged, this, &AutomationEngine::scheduleDeliveries);
    // Every pass of the live loop gives a delivery that failed its chance to be tried again.
    connect(&live, &LiveSession::asleep, this, &AutomationEngine::scheduleDeliveries);
    scheduleDeliveries();
}

AutomationEngine::~AutomationEngine() = default;

AutomationEngine::Mode AutomationEngine::modeOf(const QString& setting)
{
    const QString mode = AppStore::automationModeOf(setting);
    return mode == u"on" ? Mode::On : mode == u"trial" ? Mode::Trial : Mode::Off;
}

AutomationEngine::Mode AutomationEngine::mode() const
{
    return m_store ? modeOf(m_store->state().settings.automationMode) : Mode::Off;
}

bool AutomationEngine::acting() const
{
    if (mode() == Mode::Off)
        return false;
    const LiveMode& live = m_store->liveMode();
    if (live.isLive())
        return true;
    // Offline, only the demo's own data: an answer or a key "sent" into a live buyer's dialog
    // while disconnected would never reach the buyer.
    return live.kind == LiveMode::Kind::Demo && m_store->state().mode == u"demo";
}

bool AutomationEngine::delivering() const
{
    return acting() && m_store->state().settings.autodelivery.enabled;
}

bool AutomationEngine::idle() const
{
    return !m_replying && m_incoming.isEmpty() && !m_delivering && !m_deliveryQueued;
}

void AutomationEngine::record(const QString& kind, const QString& text, const QString& node, const QString& orderId)
{
    if (!m_store)
        return;
    m_store->log(kind, mode() == Mode::Trial ? kTrial + text : text, node, orderId);
}

void AutomationEngine::tell(const QString& summary, const QString& body, const QString& tint, const QString& node,
                            const QString& orderId)
{
    if (!m_store || mode() != Mode::On)
        return;
    m_store->notify(summary, QStringLiteral("key.fill"), tint);
    Q_EMIT attention(summary, body, node, orderId);
}

std::optional<QString> AutomationEngine::dialogFor(const AppState& state, const Order& order)
{
    if (order.id.isEmpty())
        return std::nullopt;
    // The marketplace writes into the buyer's dialog when the order is paid, naming its code.
    for (auto it = state.messages.cbegin(); it != state.messages.cend(); ++it) {
        for (const Message& message : it.value()) {
            const bool fromSite = message.kind != u"text" || message.authorId == 0;
            if (!message.own && fromSite && namesOrder(message.text, order.id))
                return it.key();
        }
    }
    for (const Chat& chat : state.chats)
        if (!order.buyer.isEmpty() && chat.name == order.buyer && !chat.isSupport())
            return chat.node;
    return std::nullopt;
}

std::optional<Order> AutomationEngine::orderById(const QString& orderId) const
{
    for (const Order& order : m_store->state().orders)
        if (order.id == orderId)
            return order;
    return std::nullopt;
}

std::optional<Delivery> AutomationEngine::reservedRecord(const QString& orderId) const
{
    for (const Delivery& delivery : m_store->state().deliveries)
        if (delivery.orderId == orderId && delivery.state == u"reserved")
            return delivery;
    return std::nullopt;
}

QString AutomationEngine::buyerName(const QString& node, const QString& fallback) const
{
    for (const Chat& chat : m_store->state().chats)
        if (chat.node == node)
            return chat.name;
    return fallback;
}
