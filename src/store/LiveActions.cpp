// The store's side of live mode: connecting with a key, the readings the live session asks for
// (the open dialog, the dialog list, a dialog's history, the orders) merged into the state,
// loading and sending messages, the end of a session, and going back to the demo.

#include "store/AppStore.h"
#include "store/LiveCalls.h"
#include "store/LiveMerge.h"

#include "common/Clock.h"
#include "marketplace/Keychain.h"
#include "marketplace/RequestBudget.h"
#include "model/Fmt.h"

#include <QSet>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString kWarningIcon = QStringLiteral("exclamationmark.triangle.fill");
const QString kSessionEnded = QStringLiteral("Сессия FunPay завершилась — вставьте новый golden_key");

Chat* findChat(AppState& state, const QString& node)
{
    for (Chat& chat : state.chats)
        if (chat.node == node)
            return &chat;
    return nullptr;
}

void sortById(QList<Message>& messages)
{
    std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) { return a.id < b.id; });
}

std::optional<QString> firstNode(const QList<Chat>& chats)
{
    return chats.isEmpty() ? std::nullopt : std::optional<QString>(chats.constFirst().node);
}

// How far before one of the seller's messages the marketplace's copy of it may be dated: the two
// clocks differ, and the marketplace may write its times to the minute.
constexpr qint64 kCopyToleranceMs = 10 * 60 * 1000;

// The newest message of a dialog that the marketplace's history holds: what a poll asks to go on
// from. The seller's messages that only this program holds have numbers of their own, which mean
// nothing to the marketplace.
qint64 lastDeliveredId(const QList<Message>& messages)
{
    qint64 last = 0;
    for (const Message& message : messages)
        if (!message.isLocal())
            last = std::max(last, message.id);
    return last;
}

// The marketplace's messages of a dialog (`marketplace`), with what the seller wrote here that
// they do not hold yet, taken from `current`: every message still on its way or refused, and
// every one the marketplace took whose copy is not among them (same text, own, dated no earlier
// than the tolerance before). A refused message is never dropped here: only sending it again or
// deleting it takes it away. The local messages keep their numbers, so they stay where they were
// written; the result is in id order.
QList<Message> withLocalMessages(QList<Message> marketplace, const QList<Message>& current)
{
    // The copies' times are read once, and a text is compared only where the time fits: a long
    // history would otherwise cost a text comparison per message of it for every local one.
    struct Copy {
        const Message* message;
        qint64 at;
    };
    QList<Copy> copies;
    for (const Message& message : marketplace)
        if (message.own)
            copies.append({&message, Fmt::sortKey(message.at)});
    QList<Message> kept;
    for (const Message& message : current) {
        if (!message.isLocal())
            continue;
        if (message.delivery == Message::Delivery::Sent) {
            const qint64 at = Fmt::sortKey(message.at);
            const QString text = message.text.simplified();
            // The newest fitting copy first: an older message of the same words is more likely
            // an earlier one of the seller's.
            const auto copy = std::find_if(copies.rbegin(), copies.rend(), [&](const Copy& candidate) {
                return candidate.at >= at - kCopyToleranceMs && candidate.message->text.simplified() == text;
            });
            if (copy != copies.rend()) {
                copies.erase(std::next(copy).base());  // one copy stands for one message
                continue;
            }
        }
        kept.append(message);
    }
    // A local number the marketplace has since given to another message came first: the seller's
    // message was written before that one arrived.
    kept.append(marketplace);
    sortById(kept);
    return kept;
}

Message* findLocalMessage(AppState& state, const QString& node, qint64 id)
{
    const auto it = state.messages.find(node);
    if (it == state.messages.end())
        return nullptr;
    for (Message& message : *it)
        if (message.id == id && message.isLocal())
            return &message;
    return nullptr;
}

// A dialog's history as read, with the seller's messages the marketplace does not hold yet, stored
// for the dialog, whose line in the list it brings up to date. The history stored is handed back.
QList<Message> keepHistory(AppState& state, const QString& node, const QList<Message>& list)
{
    QList<Message> kept = withLocalMessages(list, state.messages.value(node));
    state.messages.insert(node, kept);
    if (Chat* chat = findChat(state, node); chat && !kept.isEmpty()) {
        chat->lastMessage = kept.constLast().text;
        chat->lastAt = kept.constLast().at;
    }
    return kept;
}

}  // namespace

// --- connecting ---------------------------------------------------------------------------------

QCoro::Task<> AppStore::connectLive(QString key)
{
    return connectTask(this, std::move(key));
}

QCoro::Task<> AppStore::connectTask(QPointer<AppStore> self, QString key)
{
    // Whichever request of the session meets its end, the store hears of it here once.
    if (!self->m_watchingSessionEnd) {
        self->m_watchingSessionEnd = true;
        connect(&LiveCalls::budget(), &RequestBudget::sessionClosed, self, &AppStore::endLiveSession);
    }
    self->setLiveMode(LiveMode::connecting());

    Account account;
    QList<Chat> chats;
    std::optional<FunPayError> failure;
    try {
        account = co_await LiveCalls::signIn(key);
        const QString page = co_await LiveCalls::get(QStringLiteral("/chat/"));
        chats = co_await LiveCalls::parseChats(page);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self)
        co_return;
    if (failure) {
        const QString description = failure->description();
        self->setLiveMode(LiveMode::error(description));
        self->setLoginState(LoginState::failed(description));
        self->notify(description, kWarningIcon, Tint::red);
        co_return;
    }

    // The seller's lots and orders are welcome but not required: the connection goes on without them.
    QList<Lot> lots;
    try {
        const QString profile =
            co_await LiveCalls::get(QStringLiteral("/users/") + QString::number(LiveCalls::userId()) + u'/');
        lots = co_await LiveCalls::parseLots(profile);
    } catch (const FunPayError&) {
    }
    QList<Order> orders;
    try {
        orders = co_await LiveCalls::fetchOrders();
    } catch (const FunPayError&) {
    }
    if (!self)
        co_return;

    // What the seller marked on lots and orders stays with them across connections.
    lots = LiveMerge::lots(lots, self->m_state.lots);
    orders = LiveMerge::connectedOrders(orders, self->m_state.orders, lots);
    const QList<StatPoint> series = AppStore::series(orders);
    // A new session: results of live calls from an earlier one no longer apply.
    ++self->m_sessionGeneration;
    self->modifyState(StatePart::Mode | StatePart::Account | StatePart::Chats | StatePart::Lots | StatePart::Orders |
                          StatePart::Stats | StatePart::Stock,
                      [&](AppState& state) {
                          // The keys the seller queued stay; how many the demo says it issued does not.
                          if (state.mode == u"demo")
                              for (Stock& stock : state.stock)
                                  stock.delivered = 0;
                          state.mode = QStringLiteral("live");
                          state.account = account;
                          state.chats = chats;
                          state.lots = lots;
                          state.orders = orders;
                          state.stats.series = series;
                      });
    const bool keepSelection = self->m_selectedChat && std::any_of(chats.cbegin(), chats.cend(), [&](const Chat& chat) {
                                   return chat.node == *self->m_selectedChat;
                               });
    if (!keepSelection)
        self->setSelectedChat(firstNode(chats));

    const bool keyStored = co_await LiveCalls::keychainSave(LiveCalls::cleanKey(key), Keychain::goldenKeyAccount);
    if (!self)
        co_return;

    self->setLiveMode(LiveMode::live(account.username));
    self->setLoginState(LoginState::ok(account.username + QStringLiteral(" · ID ") + QString::number(account.id) +
                                       QStringLiteral(" · ") + Fmt::money(account.balance)));
    self->persist();
    self->startLivePolling();

    if (const std::optional<QString> selected = self->m_selectedChat) {
        co_await self->ensureMessages(*selected, true);
        if (!self)
            co_return;
    }
    if (keyStored)
        self->notify(QStringLiteral("Подключено: ") + account.username, QStringLiteral("bolt.fill"), Tint::green);
    else
        self->notify(QStringLiteral("Подключено, но ключ не сохранился в системном хранилище паролей"),
            QStringLiteral("key.fill"), Tint::amber);
}

// --- the live session's readings -------------------------------------------------------------

void AppStore::startLivePolling()
{
    m_lastAutoRaiseAt = Clock::current().now();
    Q_EMIT livePollingStarted();
}

QCoro::Task<LiveRead> AppStore::pollActiveChat()
{
    return pollActiveChatTask(this);
}

QCoro::Task<LiveRead> AppStore::pollActiveChatTask(QPointer<AppStore> self)
{
    if (!self || !self->m_liveMode.isLive() || !self->m_selectedChat)
        co_return LiveRead::skipped();
    const quint64 session = self->m_sessionGeneration;
    const QString node = *self->m_selectedChat;
    const qint64 lastId = lastDeliveredId(self->m_state.messages.value(node));

    QList<Message> fresh;
    try {
        fresh = co_await LiveCalls::poll(node, lastId);
    } catch (const FunPayError& error) {
        co_return LiveRead::failedWith(error);
    }
    if (!self || !self->sameSession(session))
        co_return LiveRead::skipped();
    LiveRead read;
    if (fresh.isEmpty())
        co_return read;

    QList<Message> arrived;
    self->modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        const QList<Message> current = state.messages.value(node);
        QList<Message> delivered;
        QSet<qint64> known;
        for (const Message& message : current) {
            if (!message.isLocal()) {
                known.insert(message.id);
                delivered.append(message);
            }
        }
        for (const Message& message : fresh) {
            if (!known.contains(message.id)) {
                known.insert(message.id);
                delivered.append(message);
                if (!message.own)
                    arrived.append(message);
            }
        }
        // A copy of a message the seller sent from here takes the place of the local one.
        keepHistory(state, node, delivered);
        if (Chat* chat = findChat(state, node))
            chat->unread = 0;
    });
    self->persist();
    read.arrived = arrived;
    co_return read;
}

QCoro::Task<LiveRead> AppStore::refreshChatList()
{
    return refreshChatListTask(this);
}

QCoro::Task<LiveRead> AppStore::refreshChatListTask(QPointer<AppStore> self)
{
    if (!self || !self->m_liveMode.isLive())
        co_return LiveRead::skipped();
    const quint64 session = self->m_sessionGeneration;
    QList<Chat> fresh;
    std::optional<double> balance;
    try {
        const QString page = co_await LiveCalls::get(QStringLiteral("/chat/"));
        fresh = co_await LiveCalls::parseChats(page);
        // The page's header keeps the balance current.
        balance = co_await LiveCalls::balanceIn(page);
        // A list with no dialog at all may be the sign-in page the marketplace shows a visitor:
        // then the key no longer opens the seller's pages.
        if (fresh.isEmpty() && co_await LiveCalls::signedOut(page)) {
            LiveCalls::endSession();
            co_return LiveRead::failedWith(RequestBudget::sessionEnded());
        }
    } catch (const FunPayError& error) {
        co_return LiveRead::failedWith(error);
    }
    if (!self || !self->sameSession(session))
        co_return LiveRead::skipped();

    const std::optional<QString> selected = self->m_selectedChat;
    QList<Chat> unseen;  // dialogs other than the open one with a new unread line
    self->modifyState(StatePart::Chats, [&](AppState& state) {
        for (const Chat& incoming : fresh) {
            Chat* known = findChat(state, incoming.node);
            if (incoming.unread > 0 && selected != incoming.node &&
                (!known || known->lastAt != incoming.lastAt || known->lastMessage != incoming.lastMessage))
                unseen.append(incoming);
            if (known) {
                known->lastMessage = incoming.lastMessage;
                known->lastAt = incoming.lastAt;
                known->unread = selected == incoming.node ? 0 : incoming.unread;
                known->name = incoming.name;
            } else {
                state.chats.append(incoming);
            }
        }
    });
    LiveRead read;
    if (balance && *balance != self->m_state.account.balance) {
        read.balance = qMakePair(self->m_state.account.balance, *balance);
        self->modifyState(StatePart::Account, [&](AppState& state) { state.account.balance = *balance; });
    }
    self->persist();
    read.changed = unseen;
    co_return read;
}

QCoro::Task<LiveRead> AppStore::readDialog(QString node)
{
    return readDialogTask(this, std::move(node));
}

QCoro::Task<LiveRead> AppStore::readDialogTask(QPointer<AppStore> self, QString node)
{
    if (!self || !self->m_liveMode.isLive())
        co_return LiveRead::skipped();
    const quint64 session = self->m_sessionGeneration;
    QList<Message> list;
    try {
        list = co_await LiveCalls::history(node);
    } catch (const FunPayError& error) {
        co_return LiveRead::failedWith(error);
    }
    if (!self || !self->sameSession(session))
        co_return LiveRead::skipped();

    sortById(list);
    LiveRead read;
    read.history = list;
    // Its unread count stays as the list said: only the open dialog counts as read.
    self->modifyState(StatePart::Messages | StatePart::Chats,
                      [&](AppState& state) { keepHistory(state, node, list); });
    self->persist();
    co_return read;
}

QCoro::Task<LiveRead> AppStore::refreshOrders()
{
    return refreshOrdersTask(this);
}

QCoro::Task<LiveRead> AppStore::refreshOrdersTask(QPointer<AppStore> self)
{
    if (!self || !self->m_liveMode.isLive())
        co_return LiveRead::skipped();
    const quint64 session = self->m_sessionGeneration;
    QList<Order> fresh;
    try {
        fresh = co_await LiveCalls::fetchOrders();
    } catch (const FunPayError& error) {
        co_return LiveRead::failedWith(error);
    }
    if (!self || !self->sameSession(session))
        co_return LiveRead::skipped();

    LiveMerge::OrderChanges changes = LiveMerge::orders(self->m_state.orders, fresh, self->m_state.lots);
    LiveRead read;
    read.added = changes.added;
    read.statusChanged = changes.statusChanged;
    if (changes.added.isEmpty() && changes.statusChanged.isEmpty() && changes.merged == self->m_state.orders)
        co_return read;
    const QList<StatPoint> series = AppStore::series(changes.merged);
    self->modifyState(StatePart::Orders | StatePart::Stats, [&](AppState& state) {
        state.orders = std::move(changes.merged);
        state.stats.series = series;
    });
    self->persist();
    co_return read;
}

// --- messages -----------------------------------------------------------------------------------

QCoro::Task<> AppStore::ensureMessages(QString node, bool force)
{
    return ensureMessagesTask(this, std::move(node), force);
}

QCoro::Task<> AppStore::ensureMessagesTask(QPointer<AppStore> self, QString node, bool force)
{
    if (!self || !self->m_liveMode.isLive())
        co_return;
    if (!force && !self->m_state.messages.value(node).isEmpty())
        co_return;
    const quint64 session = self->m_sessionGeneration;

    QList<Message> list;
    std::optional<FunPayError> failure;
    try {
        list = co_await LiveCalls::history(node);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self)
        co_return;
    if (failure) {
        // After the session's end its own notice stands; this one would only repeat it.
        if (self->m_liveMode.isLive())
            self->notify(QStringLiteral("История: ") + failure->description(), kWarningIcon, Tint::amber);
        co_return;
    }
    if (!self->sameSession(session))
        co_return;

    self->modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        keepHistory(state, node, list);
        if (Chat* chat = findChat(state, node))
            chat->unread = 0;
    });
    self->persist();
}

QCoro::Task<> AppStore::transmitMessage(QString node, qint64 id)
{
    return transmitTask(this, std::move(node), id);
}

QCoro::Task<> AppStore::transmitTask(QPointer<AppStore> self, QString node, qint64 id)
{
    const LiveActionScope scope(self);
    const quint64 session = self->m_sessionGeneration;
    QString text;
    if (const Message* message = findLocalMessage(self->m_state, node, id))
        text = message->text;
    else
        co_return;
    std::optional<FunPayError> failure;
    try {
        co_await LiveCalls::send(node, text);
    } catch (const FunPayError& error) {
        failure = error;
    }
    if (!self)
        co_return;
    // What became of the message is the seller's to know whatever else happened meanwhile: it is
    // marked even after a disconnect, which keeps it.
    const Message::Delivery outcome = failure ? Message::Delivery::Failed : Message::Delivery::Sent;
    if (Message* message = findLocalMessage(self->m_state, node, id); message && message->delivery != outcome) {
        self->modifyState(StatePart::Messages,
                          [&](AppState& state) { findLocalMessage(state, node, id)->delivery = outcome; });
        self->persist();
    }
    if (!self->sameSession(session))
        co_return;
    if (failure) {
        self->notify(QStringLiteral("Не отправлено: ") + failure->description(), kWarningIcon, Tint::red);
        co_return;  // the message stays, marked, to be sent again or deleted
    }

    QList<Message> list;
    try {
        list = co_await LiveCalls::history(node);
    } catch (const FunPayError&) {
        co_return;  // sent; the local copy stands in until the next reading
    }
    if (!self || !self->sameSession(session))
        co_return;

    self->modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        const QList<Message> kept = keepHistory(state, node, list);
        if (Chat* chat = findChat(state, node); chat && kept.isEmpty())
            chat->lastMessage = text;
    });
    self->persist();
}

// --- back to the demo ---------------------------------------------------------------------------

void AppStore::disconnectLive()
{
    // Live calls still on their way, price saves still waiting among them, are for the marketplace
    // that is left now.
    ++m_sessionGeneration;
    setLiveMode(LiveMode::demo());
    if (std::optional<AppState> demo = loadDemoState()) {
        // The seller's own work survives the switch; the marketplace's data does not.
        demo->settings = m_state.settings;
        demo->templates = m_state.templates;
        demo->rules = m_state.rules;
        demo->stock = m_state.stock;
        // What was given to whom stays known, so no order gets its keys twice after a reconnect.
        demo->deliveries = m_state.deliveries;
        demo->pausedChats = m_state.pausedChats;
        // So are the messages the marketplace has not taken (or not shown back yet): they wait
        // under their dialogs for the next connection, whose history they join.
        for (auto it = m_state.messages.cbegin(); it != m_state.messages.cend(); ++it) {
            for (const Message& message : it.value()) {
                if (!message.isLocal())
                    continue;
                Message kept = message;
                if (kept.delivery == Message::Delivery::Sending)
                    kept.delivery = Message::Delivery::Failed;  // its answer belongs to the session left
                demo->messages[it.key()].append(kept);
            }
        }
        replaceState(std::move(*demo));
    }
    setSelectedChat(firstNode(m_state.chats));
    setLoginState(LoginState::idle());
    notify(QStringLiteral("Демо-режим"), QStringLiteral("wand.and.stars"), Tint::blue);
    persist();
}

// --- the end of a session -----------------------------------------------------------------------

void AppStore::endLiveSession()
{
    // A connection being made meets a refused key in its own way, and reports it itself.
    if (!m_liveMode.isLive())
        return;
    // The data stays as it is; live calls that come back late find the mode no longer live.
    setLiveMode(LiveMode::error(kSessionEnded));
    setLoginState(LoginState::failed(kSessionEnded));
    notify(kSessionEnded, kWarningIcon, Tint::red);
    Q_EMIT liveSessionEnded();
}

void AppStore::setLiveHealth(LiveHealth health)
{
    if (m_liveHealth == health)
        return;
    m_liveHealth = std::move(health);
    Q_EMIT liveHealthChanged();
}

int AppStore::requestsInLastMinute() const
{
    return LiveCalls::budget().sentWithin(std::chrono::minutes(1));
}

void AppStore::log(const QString& kind, const QString& text, const QString& node, const QString& orderId)
{
    const QString at = Fmt::nowIso();
    modifyState(StatePart::Log,
                [&](AppState& state) { state.autoLog.prepend(LogEntry{at, kind, text, node, orderId}); });
    persist();
}
