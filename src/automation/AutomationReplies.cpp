// Automatic replies: for each new buyer message, at most one answer, chosen in a fixed order —
// the away reply, the greeting, the first rule that fits — unless the dialog is left alone.

#include "automation/AutomationEngine.h"

#include "automation/DayHours.h"
#include "automation/Phrases.h"
#include "common/Clock.h"
#include "model/Fmt.h"
#include "store/AppStore.h"
#include "store/TemplatePlaceholders.h"

namespace {

// Messages wait in one queue, m_incoming: onIncoming fills it and a single replyTask coroutine
// drains it in arrival order. For each message decide picks an answer from the store's state and
// the send book, and held then checks the hourly limits. Only replyTask books and sends the
// answer, and in trial mode it books and logs without sending. The send book is shared with key
// deliveries, so their messages count as automatic here too. The lookup helpers return pointers
// into the store's state, so these must not be kept across a co_await.
const Chat* chatOf(const AppState& state, const QString& node)
{
    for (const Chat& chat : state.chats)
        if (chat.node == node)
            return &chat;
    return nullptr;
}

// The dialog's order for {order_id}, {lot} and {price}: the one the dialog names, else the
// buyer's newest.
const Order* orderOf(const AppState& state, const Chat* chat, const QString& buyer)
{
    // A dialog may name an order that is not in the state; the search then falls through to the
    // buyer's newest one.
    if (chat && !chat->orderId.isEmpty())
        for (const Order& order : state.orders)
            if (order.id == chat->orderId)
                return &order;
    const Order* newest = nullptr;
    // An empty buyer matches no order, and on equal dates the one listed first stays. With no
    // match the result is null and the order placeholders get no values.
    for (const Order& order : state.orders)
        if (!buyer.isEmpty() && order.buyer == buyer &&
            (!newest || Fmt::sortKey(order.createdAt) > Fmt::sortKey(newest->createdAt)))
            newest = &order;
    return newest;
}

// Cut between letters as the reader sees them, so an emoji near the cut is not split in half.
QString shortLabel(const QString& text)
{
    return Fmt::cut(text.simplified(), 40);
}

}  // namespace

void AutomationEngine::onIncoming(const QString& node, const QList<Message>& messages)
{
    // Messages that come while automation may not act are dropped, not kept for later.
    if (!acting())
        return;
    for (const Message& message : messages)
        m_incoming.append({node, message});
    // A running task finds the appended messages by itself; starting a second one would let
    // replies overtake each other.
    if (!m_replying)
        replyTask(this);
}

// Static, with a guarded pointer, because the engine can be destroyed while a send is awaited;
// self then reads null.
QCoro::Task<> AutomationEngine::replyTask(QPointer<AutomationEngine> self)
{
    self->m_replying = true;
    while (self && !self->m_incoming.isEmpty()) {
        const Incoming next = self->m_incoming.takeFirst();
        // Asked again for each message, since the mode or the connection may have changed during
        // the previous send.
        if (!self->acting())
            continue;
        const std::optional<Reply> reply = self->decide(next.node, next.message);
        if (!reply)
            continue;
        const QDateTime now = Clock::current().now();
        if (self->held(*reply, now))
            continue;

        // Booked before the message leaves: what comes in meanwhile sees it as sent.
        self->m_book.note(SendBook::Kind::Reply, reply->node, reply->text, now);
        if (reply->kind == u"rule")
            self->m_book.noteRule(reply->node, reply->ruleId, now);
        else if (reply->kind == u"away")
            self->m_book.noteAway(reply->node, reply->awayPeriod);
        else
            self->m_book.noteGreeting(reply->node);
        const QString name = self->buyerName(reply->node, next.message.author);
        // Trial mode stops only here, after the booking, so cooldowns, greetings and hourly limits
        // run as they would in "on".
        if (self->mode() == Mode::Trial) {
            self->record(QStringLiteral("autoreply"), reply->label + QStringLiteral(" · ") + name, reply->node, {});
            continue;
        }

        // The message has left the queue and stays booked, so a failed send is logged and not
        // tried again.
        const AppStore::AutoSend sent = co_await self->m_store->sendAutomatic(reply->node, reply->text);
        if (!self || !self->m_store)
            co_return;
        if (sent.sent)
            self->record(QStringLiteral("autoreply"), reply->label + QStringLiteral(" · ") + name, reply->node, {});
        else
            self->record(QStringLiteral("error"),
                         QStringLiteral("Автоответ для ") + name + QStringLiteral(" не отправлен: ") + sent.failure,
                         reply->node, {});
    }
    if (self)
        self->m_replying = false;
}

std::optional<AutomationEngine::Reply> AutomationEngine::decide(const QString& node, const Message& message)
{
    // Only a buyer's own words get an answer: never the seller's, never the marketplace's notices.
    if (message.own || message.kind != u"text" || message.authorId == 0)
        return std::nullopt;
    const AppState& state = m_store->state();
    const Chat* chat = chatOf(state, node);
    if ((chat && chat->isSupport()) || state.pausedChats.contains(node))
        return std::nullopt;
    const Settings& settings = state.settings;
    const AutoResponder& responder = settings.autoresponder;
    const QDateTime now = Clock::current().now();
    // The seller is in the conversation: automation stays out of it for a while.
    if (wroteByHand(node, now, responder.cooldownMin))
        return std::nullopt;

    const QString buyer = chat ? chat->name : message.author;
    TemplatePlaceholders::Values values;
    values.username = buyer;
    if (const Order* order = orderOf(state, chat, buyer)) {
        values.orderId = order->id;
        values.lot = order->title;
        values.price = Fmt::money(order->price);
    }
    const auto reply = [&](const QString& kind, const QString& text, const QString& label) {
        // The rule id and the away period stay empty here; the branch that needs one sets it, and
        // replyTask books by it.
        return Reply{node, kind, TemplatePlaceholders::fillAutomatic(text, values), label, {}, {}};
    };

    const AFK& away = settings.afk;
    if (away.enabled && !away.text.trimmed().isEmpty()) {
        // An away text already given in this period does not end the decision: the greeting and
        // the rules still get their turn.
        if (const std::optional<QDateTime> period = DayHours::periodStart(away.from, away.to, now)) {
            Reply answer = reply(QStringLiteral("away"), away.text, QStringLiteral("Ответ «Не на связи»"));
            answer.awayPeriod = *period;
            if (!awayAnswered(node, answer.text, *period))
                return answer;
        }
    }

    // Checked only after the away reply, which therefore works with the autoresponder switched
    // off.
    if (!responder.enabled)
        return std::nullopt;
    const bool first = firstBuyerMessage(node, message);
    if (responder.firstMessage && first && !m_book.greeted(node) && !responder.greeting.trimmed().isEmpty())
        return reply(QStringLiteral("greeting"), responder.greeting, QStringLiteral("Приветствие"));

    // Working hours limit the rules alone; the greeting above goes out at any hour.
    if (!responder.offline && !DayHours::contains(responder.workingFrom, responder.workingTo, now, true))
        return std::nullopt;
    for (const Rule& rule : state.rules) {
        if (!rule.enabled || !Phrases::match(rule.match, message.text) || (rule.onlyFirst && !first))
            continue;
        // A rule still cooling down is passed over and a later one may answer. With a cooldown of
        // 10 minutes, a rule fired 599 seconds ago is skipped and one fired 600 seconds ago may
        // fire.
        if (const std::optional<QDateTime> fired = m_book.ruleFiredAt(node, rule.id);
            fired && fired->secsTo(now) < rule.cooldownMin * 60)
            continue;
        Reply answer = reply(QStringLiteral("rule"), rule.reply,
                             QStringLiteral("Автоответ «") + shortLabel(rule.match) + QStringLiteral("»"));
        answer.ruleId = rule.id;
        return answer;
    }
    return std::nullopt;
}

bool AutomationEngine::wroteByHand(const QString& node, const QDateTime& now, qint64 minutes) const
{
    // A cooldown of zero or less switches this check off.
    if (minutes <= 0)
        return false;
    const qint64 since = now.toMSecsSinceEpoch() - minutes * 60 * 1000;
    const QList<Message> messages = m_store->state().messages.value(node);
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        // An own message whose text the book knows was sent by automation and does not count as
        // the seller's. With 15 minutes, one written exactly 900000 ms ago still counts.
        if (it->own && Fmt::sortKey(it->at) >= since && !m_book.sentText(node, it->text))
            return true;
    }
    return false;
}

bool AutomationEngine::firstBuyerMessage(const QString& node, const Message& message) const
{
    // Compares ids, so the message itself may already be in the state without counting as an
    // earlier one. Marketplace notices are ignored, and an empty history gives true.
    for (const Message& earlier : m_store->state().messages.value(node))
        if (!earlier.own && earlier.kind == u"text" && earlier.authorId != 0 && earlier.id < message.id)
            return false;
    return true;
}

bool AutomationEngine::awayAnswered(const QString& node, const QString& text, const QDateTime& periodStart) const
{
    if (m_book.awaySent(node, periodStart))
        return true;
    // Answered in this period by an earlier run: the dialog shows it.
    const qint64 since = periodStart.toMSecsSinceEpoch();
    // Both sides are compared with whitespace collapsed, so line breaks changed on the way do not
    // hide the earlier answer.
    const QString simplified = text.simplified();
    for (const Message& message : m_store->state().messages.value(node))
        if (message.own && Fmt::sortKey(message.at) >= since && message.text.simplified() == simplified)
            return true;
    return false;
}

bool AutomationEngine::held(const Reply& reply, const QDateTime& now)
{
    const QString until = QStringLiteral(" до ");
    if (m_book.messagesWithinHour(now) >= kMessagesPerHour) {
        // The flag keeps this to one log entry and one toast, however many replies are held in a
        // row.
        if (!m_totalHeld) {
            m_totalHeld = true;
            const QString text = QStringLiteral("Автоответы остановлены") + until +
                                 Fmt::time(Fmt::isoString(m_book.totalFreeAt(now))) +
                                 QStringLiteral(": %1 автоматических сообщений за час").arg(kMessagesPerHour);
            record(QStringLiteral("error"), text, {}, {});
            if (mode() == Mode::On)
                m_store->notify(text, QStringLiteral("exclamationmark.triangle.fill"), Tint::amber);
        }
        return true;
    }
    // With 3 replies booked in the last hour, the fourth is held.
    if (m_book.repliesWithinHour(reply.node, now) >= kRepliesPerDialogHour) {
        if (!m_heldDialogs.contains(reply.node)) {
            m_heldDialogs.insert(reply.node);
            const QString text = QStringLiteral("Автоответы для ") + buyerName(reply.node, reply.node) +
                                 QStringLiteral(" остановлены") + until +
                                 Fmt::time(Fmt::isoString(m_book.dialogFreeAt(reply.node, now))) +
                                 QStringLiteral(": %1 за час").arg(kRepliesPerDialogHour);
            record(QStringLiteral("error"), text, reply.node, {});
            if (mode() == Mode::On)
                m_store->notify(text, QStringLiteral("exclamationmark.triangle.fill"), Tint::amber);
        }
        return true;
    }
    // Reached only when both limits have room, so the next hold is announced anew. Other dialogs
    // keep their marks until a reply of their own passes.
    m_totalHeld = false;
    m_heldDialogs.remove(reply.node);
    return false;
}
