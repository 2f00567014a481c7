#include "live/LiveSession.h"

#include "store/AppStore.h"
#include "store/LiveRead.h"

#include "common/Clock.h"
#include "common/Random.h"
#include "marketplace/RequestBudget.h"
#include "model/Fmt.h"

#include <algorithm>
#include <limits>

using namespace std::chrono_literals;

namespace {

// Starts a store reading as a background read of the request budget: the seller's own actions
// go ahead of it when requests have to wait. Not a coroutine: the scope must end with the
// reading's synchronous start.
template <typename... Args>
QCoro::Task<LiveRead> inBackground(AppStore* store, QCoro::Task<LiveRead> (AppStore::*reading)(Args...), Args... args)
{
    const RequestBudget::BackgroundScope scope;
    return (store->*reading)(std::move(args)...);
}

QCoro::Task<> raiseInBackground(AppStore* store)
{
    const RequestBudget::BackgroundScope scope;
    return store->autobumpTick();
}

qint64 msSince(const QDateTime& from)
{
    return from.isValid() ? from.msecsTo(Clock::current().now()) : std::numeric_limits<qint64>::max();
}

// Whether `every` has passed since `last`, give or take a tenth of the passes' wait: the system's
// timers may wake a little early, and "every minute" must not slip to every third quiet pass.
bool due(const QDateTime& last, std::chrono::milliseconds every, bool attended)
{
    const std::chrono::milliseconds wait = attended ? LiveSession::kPassInUse : LiveSession::kPassUnattended;
    return msSince(last) >= every.count() - wait.count() / 10;
}

}  // namespace

LiveSession::LiveSession(AppStore& store, QObject* parent) : QObject(parent), m_store(&store)
{
    m_lastActivity = Clock::current().now();
    connect(&store, &AppStore::livePollingStarted, this, &LiveSession::start);
    connect(&store, &AppStore::liveSessionEnded, this, &LiveSession::onSessionEnded);
    // A disconnect, a demo reset or a new connection under way ends the loop at once; a new
    // connection that succeeds starts it again.
    connect(&store, &AppStore::liveModeChanged, this, [this] {
        if (!m_store)
            return;
        const LiveMode::Kind kind = m_store->liveMode().kind;
        if (m_ended && (kind == LiveMode::Kind::Demo || kind == LiveMode::Kind::Connecting)) {
            m_ended = false;
            publishHealth();
        }
        if (m_running && kind != LiveMode::Kind::Live)
            stop();
    });
}

// Loops still asleep hold the session weakly and end when they find it gone.
LiveSession::~LiveSession() = default;

// --- who is at the window -----------------------------------------------------------------------

void LiveSession::setWindowShown(bool shown)
{
    const bool was = attended();
    // Someone brought the window back: that is someone at it.
    if (shown && !m_windowShown)
        m_lastActivity = Clock::current().now();
    m_windowShown = shown;
    attentionChanged(was);
}

void LiveSession::noteActivity()
{
    const bool was = attended();
    m_lastActivity = Clock::current().now();
    attentionChanged(was);
}

bool LiveSession::attended() const
{
    return m_windowShown && msSince(m_lastActivity) < kIdleAfter.count();
}

void LiveSession::attentionChanged(bool wasAttended)
{
    const bool now = attended();
    if (now == wasAttended)
        return;
    // Someone is back during a long quiet wait: the quick rhythm starts from here rather than at
    // the end of that wait. A wait after a failure is not cut short.
    if (now && m_running && m_asleep && m_quietWait) {
        ++m_generation;
        run(this, m_generation);
        return;
    }
    publishHealth();
}

// --- the loop -----------------------------------------------------------------------------------

void LiveSession::start()
{
    const QDateTime now = Clock::current().now();
    m_running = true;
    m_passes = 0;
    m_failures = 0;
    m_retryAt.reset();
    m_lastGoodPass = now;  // the connection has just read everything
    m_sessionStart = now;
    // The connection has just read the list, the orders and the open dialog.
    m_lastListAt = now;
    m_lastOrdersAt = now;
    m_ordersDue = false;
    m_probeList = false;
    m_ended = false;
    // What the state holds when the session begins is not news; from then on every buyer message
    // past these is, however it reached the state (this loop, the reading after the seller's own
    // send, the history read when a dialog is opened).
    m_seen.clear();
    if (m_store) {
        const auto& messages = m_store->state().messages;
        for (auto it = messages.cbegin(); it != messages.cend(); ++it)
            for (const Message& message : *it)
                if (!message.own)
                    m_seen[it.key()] = std::max(m_seen.value(it.key(), 0), message.id);
    }
    m_storeSession = m_store ? m_store->liveSessionId() : 0;
    ++m_generation;
    run(this, m_generation);
}

void LiveSession::stop()
{
    ++m_generation;
    m_running = false;
    m_asleep = false;
    m_failures = 0;
    m_retryAt.reset();
    publishHealth();
}

void LiveSession::onSessionEnded()
{
    // The store says so only for a live session; its mode change may have stopped the loop already.
    stop();
    m_ended = true;
    publishHealth();
    if (m_store)
        Q_EMIT m_events.sessionEnded(m_store->liveMode().text);
}

bool LiveSession::current(quint64 generation) const
{
    return m_generation == generation && m_store;
}

bool LiveSession::dataReplaced() const
{
    return m_store && m_store->liveSessionId() != m_storeSession;
}

std::chrono::milliseconds LiveSession::backoffBase(int failures)
{
    if (failures <= 0)
        return 0ms;
    const int doublings = std::min(failures - 1, 10);
    return std::min<std::chrono::milliseconds>(kFirstBackoff * (qint64(1) << doublings), kLongestBackoff);
}

std::chrono::milliseconds LiveSession::backoff(int failures)
{
    const qint64 base = backoffBase(failures).count();
    return std::chrono::milliseconds(Random::current().between(base * 8 / 10, base * 12 / 10));
}

std::chrono::milliseconds LiveSession::beginWait()
{
    const bool quiet = m_failures == 0 && !attended();
    const std::chrono::milliseconds wait = m_failures > 0 ? m_backoff : quiet ? kPassUnattended : kPassInUse;
    m_asleep = true;
    m_quietWait = quiet;
    m_wakeAt = Clock::current().now().addMSecs(wait.count());
    publishHealth();
    Q_EMIT asleep();
    return wait;
}

QCoro::Task<> LiveSession::run(QPointer<LiveSession> self, quint64 generation)
{
    for (;;) {
        co_await Clock::current().sleep(self->beginWait());
        if (!self || !self->current(generation))
            co_return;
        self->m_asleep = false;
        if (!self->m_store->liveMode().isLive() || self->dataReplaced()) {
            self->stop();
            co_return;
        }
        QString reason;
        const PassEnd end = co_await pass(self, generation, &reason);
        if (!self || !self->current(generation))
            co_return;
        if (self->dataReplaced()) {
            self->stop();
            co_return;
        }
        self->finishPass(end, reason);
        if (end == PassEnd::Stopped)
            co_return;
        if (end == PassEnd::Reached) {
            // Raising belongs to a pass that got through; while the marketplace is out of reach
            // it would only add to the failures.
            co_await raiseInBackground(self->m_store);
            if (!self || !self->current(generation))
                co_return;
        }
    }
}

std::optional<LiveSession::PassEnd> LiveSession::verdict(const LiveRead& read, QString* reason)
{
    switch (read.outcome) {
    case LiveRead::Outcome::Done:
    case LiveRead::Outcome::Skipped:
    case LiveRead::Outcome::Failed:  // the marketplace is there; the next pass tries again
        return std::nullopt;
    case LiveRead::Outcome::Unreachable:
        *reason = read.failure;
        m_probeList = read.status == 403;
        return PassEnd::Unreachable;
    case LiveRead::Outcome::SessionEnded: return PassEnd::Stopped;
    }
    return std::nullopt;
}

QCoro::Task<LiveSession::PassEnd> LiveSession::pass(QPointer<LiveSession> self, quint64 generation, QString* reason)
{
    const auto gone = [&] {
        return !self || !self->current(generation) || !self->m_store->liveMode().isLive() || self->dataReplaced();
    };
    AppStore* store = self->m_store;
    ++self->m_passes;
    const bool attended = self->attended();
    const bool probe = self->m_probeList;
    self->m_probeList = false;
    bool listDue =
        probe || (attended && self->m_passes % kListEveryInUse == 0) || due(self->m_lastListAt, kListAtLeast, attended);
    QList<Chat> changed;

    // After a refusal (403) the list goes first: the site's guard refuses that way, and so may a
    // site that no longer takes the key; a sign-in page instead of the list tells which.
    const auto readList = [&]() -> QCoro::Task<std::optional<PassEnd>> {
        const LiveRead list = co_await inBackground(store, &AppStore::refreshChatList);
        if (gone())
            co_return PassEnd::Stopped;
        if (const auto end = self->verdict(list, reason))
            co_return end;
        self->m_lastListAt = Clock::current().now();
        changed = list.changed;
        if (list.balance)
            Q_EMIT self->m_events.balanceChanged(list.balance->first, list.balance->second);
        listDue = false;
        co_return std::nullopt;
    };
    if (probe) {
        QCoro::Task<std::optional<PassEnd>> first = readList();
        if (const auto end = co_await std::move(first))
            co_return *end;
    }

    // The open dialog.
    if (const std::optional<QString> open = store->selectedChat()) {
        const qint64 seen = self->seenIn(*open);
        const LiveRead poll = co_await inBackground(store, &AppStore::pollActiveChat);
        if (gone())
            co_return PassEnd::Stopped;
        if (const auto end = self->verdict(poll, reason))
            co_return *end;
        // The dialog as the state holds it now: a message another reading took in since the last
        // pass is as new as one this poll brought.
        self->announce(*open, self->news(*open, store->state().messages.value(*open), seen));
    }

    if (listDue) {
        QCoro::Task<std::optional<PassEnd>> again = readList();
        if (const auto end = co_await std::move(again))
            co_return *end;
    }

    // Each dialog whose line changed away from the window: one reading of its history.
    for (const Chat& chat : std::as_const(changed)) {
        const qint64 seen = self->seenIn(chat.node);
        const LiveRead history = co_await inBackground(store, &AppStore::readDialog, chat.node);
        if (gone())
            co_return PassEnd::Stopped;
        if (const auto end = self->verdict(history, reason))
            co_return *end;
        self->announce(chat.node, self->news(chat.node, history.history, seen));
    }

    if (self->m_ordersDue || due(self->m_lastOrdersAt, attended ? kOrdersInUse : kOrdersUnattended, attended)) {
        const LiveRead orders = co_await inBackground(store, &AppStore::refreshOrders);
        if (gone())
            co_return PassEnd::Stopped;
        if (const auto end = self->verdict(orders, reason))
            co_return *end;
        self->m_ordersDue = false;
        self->m_lastOrdersAt = Clock::current().now();
        self->announceOrders(orders);
    }
    co_return PassEnd::Reached;
}

void LiveSession::finishPass(PassEnd end, const QString& reason)
{
    const QDateTime now = Clock::current().now();
    switch (end) {
    case PassEnd::Reached:
        m_lastGoodPass = now;
        m_retryAt.reset();
        if (m_failures > 0) {
            m_failures = 0;
            publishHealth();
            Q_EMIT m_events.reachable();
        }
        break;
    case PassEnd::Unreachable:
        ++m_failures;
        m_backoff = backoff(m_failures);
        m_retryAt = now.addMSecs(m_backoff.count());
        publishHealth();
        Q_EMIT m_events.unreachable(m_failures, m_backoff.count(), reason);
        break;
    case PassEnd::Stopped: break;
    }
}

void LiveSession::publishHealth()
{
    if (!m_store)
        return;
    LiveHealth health;
    health.sessionEnded = m_ended;
    if (m_running) {
        health.lastGoodPass = m_lastGoodPass;
        health.retryAt = m_failures > 0 ? m_retryAt : std::nullopt;
        health.failures = m_failures;
        health.attended = attended();
        health.rhythm = health.attended
                            ? QStringLiteral("чат раз в 5 с, список диалогов раз в 15 с, сделки раз в 2 мин")
                            : QStringLiteral("никого нет у окна: чат раз в 30 с, список и сделки раз в минуту");
    }
    m_store->setLiveHealth(health);
}

// --- what is new --------------------------------------------------------------------------------

qint64 LiveSession::seenIn(const QString& node) const
{
    return m_seen.value(node, 0);
}

QList<Message> LiveSession::news(const QString& node, const QList<Message>& messages, qint64 seenBefore)
{
    const qint64 since = m_sessionStart.toMSecsSinceEpoch() - kClockSlack.count();
    QList<Message> fresh;
    qint64 newest = seenBefore;
    for (const Message& message : messages) {
        // A message of the seller's still on its way here carries a stand-in number.
        if (message.isLocal())
            continue;
        newest = std::max(newest, message.id);
        // Written before the session began: it was waiting there, it did not just arrive.
        if (message.own || message.id <= seenBefore || Fmt::sortKey(message.at) < since)
            continue;
        fresh.append(message);
    }
    m_seen.insert(node, newest);
    return fresh;
}

void LiveSession::announce(const QString& node, const QList<Message>& messages)
{
    if (messages.isEmpty())
        return;
    // The marketplace writes into the dialog when an order is paid or changes: the orders
    // follow in this pass.
    if (std::any_of(messages.cbegin(), messages.cend(), [](const Message& m) { return m.kind == u"order"; }))
        m_ordersDue = true;
    Q_EMIT m_events.incomingMessages(node, messages);
}

void LiveSession::announceOrders(const LiveRead& read)
{
    for (const Order& order : read.added) {
        if (order.status == u"paid" && m_store) {
            const QString text = QStringLiteral("Новый заказ #") + order.id + QStringLiteral(" — ") +
                                 Fmt::money(order.price);
            m_store->log(QStringLiteral("order"), text + QStringLiteral(" · ") + order.title, {}, order.id);
            m_store->notify(text, QStringLiteral("cart.fill"), Tint::green);
        }
        Q_EMIT m_events.newOrder(order);
    }
    for (const auto& [before, after] : read.statusChanged)
        Q_EMIT m_events.orderChanged(before, after);
}
