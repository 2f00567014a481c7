// The actions behind the chats screen: reading, sending, templates and the demo's incoming message.

#include "store/AppStore.h"

#include "model/Fmt.h"
#include "store/TemplatePlaceholders.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// One more than the largest id: ids 3, 9 and 5 give 10, and an empty dialog starts at 1. The first
// message seeds the maximum instead of the initial zero, so ids -5 and -3 give -2.
qint64 nextMessageId(const QList<Message>& messages)
{
    qint64 largest = 0;
    bool any = false;
    for (const Message& message : messages) {
        largest = any ? std::max(largest, message.id) : message.id;
        any = true;
    }
    return any ? largest + 1 : 1;
}

// The pointer leads into state.chats and holds only until that list changes; an unknown node gives
// null.
Chat* findChat(AppState& state, const QString& node)
{
    for (Chat& chat : state.chats)
        if (chat.node == node)
            return &chat;
    return nullptr;
}

// Where the message `id` that the marketplace did not take is in `messages`, or -1: only such a
// message is sent again or deleted by the seller.
qsizetype failedMessageAt(const QList<Message>& messages, qint64 id)
{
    for (qsizetype i = 0; i < messages.size(); ++i)
        if (messages.at(i).id == id && messages.at(i).delivery == Message::Delivery::Failed)
            return i;
    return -1;
}

// A dialog's node as the buyer's number: a plain decimal integer with an optional sign, nothing
// around it; anything else (letters, blanks, out of range) is not a number.
std::optional<qint64> decimalNode(const QString& node)
{
    // Spaces around the digits have to be refused here, because toLongLong would skip them and
    // accept the number.
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    if (!pattern.match(node).hasMatch())
        return std::nullopt;
    // Digits that pass the pattern can still exceed 64 bits; the conversion then clears ok and the
    // node counts as no number.
    bool ok = false;
    const qint64 value = node.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

void AppStore::markRead(const QString& node)
{
    const auto it =
        std::find_if(m_state.chats.cbegin(), m_state.chats.cend(), [&](const Chat& chat) { return chat.node == node; });
    if (it == m_state.chats.cend() || it->unread == 0)
        return;
    // Noted before the count drops, so anything that reacts to the state change already finds the
    // node in the set.
    if (m_chatFilter == ChatFilter::Unread)
        m_keptInUnreadFilter.insert(node);
    // The dereference relies on the search above having found this node.
    modifyState(StatePart::Chats, [&](AppState& state) { findChat(state, node)->unread = 0; });
    persist();
}

void AppStore::send()
{
    const QString text = m_composer.trimmed();
    if (text.isEmpty() || !m_selectedChat)
        return;
    const QString node = *m_selectedChat;
    // In the demo nothing is sent, and what is written is as good as delivered.
    const bool live = m_liveMode.isLive();
    const qint64 id =
        appendOwnMessage(node, text, true, live ? Message::Delivery::Sending : Message::Delivery::Delivered);
    setComposer(QString());
    persist();

    if (live)
        transmitMessage(node, id);  // runs on by itself; it marks the message and reports a failure
    else if (offlineLive())
        noteStaysLocal();
}

qint64 AppStore::appendOwnMessage(const QString& node, const QString& text, bool read, Message::Delivery delivery)
{
    qint64 id = 0;
    const QString now = Fmt::nowIso();
    modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        QList<Message>& messages = state.messages[node];
        Message message;
        message.id = id = nextMessageId(messages);
        message.authorId = state.account.id;
        message.author = state.account.username;
        message.text = text;
        message.at = now;
        message.own = true;
        message.kind = QStringLiteral("text");
        message.delivery = delivery;
        messages.append(message);
        if (Chat* chat = findChat(state, node)) {
            chat->lastMessage = text;
            chat->lastAt = now;
            if (read)
                chat->unread = 0;
        }
    });
    return id;
}

void AppStore::retryMessage(const QString& node, qint64 id)
{
    const qsizetype at = failedMessageAt(m_state.messages.value(node), id);
    if (at < 0)
        return;
    if (!m_liveMode.isLive()) {
        notify(QStringLiteral("Не отправлено: нет подключения к FunPay"),
               QStringLiteral("exclamationmark.triangle.fill"), Tint::amber);
        return;
    }
    modifyState(StatePart::Messages,
                [&](AppState& state) { state.messages[node][at].delivery = Message::Delivery::Sending; });
    persist();
    transmitMessage(node, id);
}

void AppStore::deleteMessage(const QString& node, qint64 id)
{
    const qsizetype at = failedMessageAt(m_state.messages.value(node), id);
    if (at < 0)
        return;
    modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        QList<Message>& list = state.messages[node];
        const QString text = list.takeAt(at).text;
        // The dialog's last line was the message that never left: it is the one before it now.
        if (Chat* chat = findChat(state, node); chat && !list.isEmpty() && chat->lastMessage == text) {
            chat->lastMessage = list.constLast().text;
            chat->lastAt = list.constLast().at;
        }
    });
    persist();
}

QString AppStore::fitComposer(const QString& text, qsizetype room)
{
    if (text.size() <= room)
        return text;
    qsizetype length = std::max<qsizetype>(0, room);
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

void AppStore::insertTemplate(const Template& templ)
{
    const QString text = TemplatePlaceholders::fill(templ.text, templateValues());
    setComposer(fitComposer(m_composer.isEmpty() ? text : m_composer + u' ' + text));
}

void AppStore::insertTemplate(int index)
{
    // The index counts positions in hotkey order, not in the stored list, so a copy is sorted.
    // Templates sharing a hotkey keep their stored order.
    QList<Template> sorted = m_state.templates;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Template& a, const Template& b) { return a.hotkey < b.hotkey; });
    if (index < 0 || index >= sorted.size())
        return;
    if (m_section != AppSection::Chats)
        return;
    insertTemplate(sorted.at(index));
}

void AppStore::simulateIncoming()
{
    // A made-up buyer message belongs to the demo; in a real buyer's dialog it would be a lie.
    if (m_state.chats.isEmpty() || liveData())
        return;
    const auto unread =
        std::find_if(m_state.chats.cbegin(), m_state.chats.cend(), [](const Chat& chat) { return chat.unread > 0; });
    const Chat chosen = unread != m_state.chats.cend() ? *unread : m_state.chats.constFirst();
    const QString text = QStringLiteral("Подскажите, когда сможете выдать?");
    const QString now = Fmt::nowIso();
    const qint64 authorId = chosen.isSupport() ? 0 : decimalNode(chosen.node).value_or(1);
    const bool open = m_selectedChat == chosen.node;

    Message message;
    modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        QList<Message>& messages = state.messages[chosen.node];
        message.id = nextMessageId(messages);
        message.authorId = authorId;
        message.author = chosen.name;
        message.text = text;
        message.at = now;
        message.own = false;
        message.kind = QStringLiteral("text");
        messages.append(message);
        if (Chat* chat = findChat(state, chosen.node)) {
            chat->lastMessage = text;
            chat->lastAt = now;
            if (!open)
                chat->unread += 1;
        }
    });
    persist();
    notify(QStringLiteral("Новое сообщение от ") + chosen.name, QStringLiteral("bubble.left.fill"), Tint::blue);
    Q_EMIT messageSimulated(chosen.node, message);
}
