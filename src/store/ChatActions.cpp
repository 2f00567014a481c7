// The actions behind the chats screen: reading, sending, templates and the demo's incoming message.

#include "store/AppStore.h"

#include "model/Fmt.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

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

Chat* findChat(AppState& state, const QString& node)
{
    for (Chat& chat : state.chats)
        if (chat.node == node)
            return &chat;
    return nullptr;
}

// A dialog's node as the buyer's number: a plain decimal integer with an optional sign, nothing
// around it; anything else (letters, blanks, out of range) is not a number.
std::optional<qint64> decimalNode(const QString& node)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    if (!pattern.match(node).hasMatch())
        return std::nullopt;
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
    if (m_chatFilter == ChatFilter::Unread)
        m_keptInUnreadFilter.insert(node);
    modifyState(StatePart::Chats, [&](AppState& state) { findChat(state, node)->unread = 0; });
    persist();
}

void AppStore::send()
{
    const QString text = m_composer.trimmed();
    if (text.isEmpty() || !m_selectedChat)
        return;
    const QString node = *m_selectedChat;
    appendOwnMessage(node, text, true);
    setComposer(QString());
    persist();

    if (m_liveMode.isLive())
        transmitMessage(node, text);  // runs on by itself; it reports its own failure
}

void AppStore::appendOwnMessage(const QString& node, const QString& text, bool read)
{
    const QString now = Fmt::nowIso();
    modifyState(StatePart::Messages | StatePart::Chats, [&](AppState& state) {
        QList<Message>& messages = state.messages[node];
        Message message;
        message.id = nextMessageId(messages);
        message.authorId = state.account.id;
        message.author = state.account.username;
        message.text = text;
        message.at = now;
        message.own = true;
        message.kind = QStringLiteral("text");
        messages.append(message);
        if (Chat* chat = findChat(state, node)) {
            chat->lastMessage = text;
            chat->lastAt = now;
            if (read)
                chat->unread = 0;
        }
    });
}

void AppStore::insertTemplate(const Template& templ)
{
    setComposer(m_composer.isEmpty() ? templ.text : m_composer + u' ' + templ.text);
}

void AppStore::insertTemplate(int index)
{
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
    if (m_state.chats.isEmpty())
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
