/*
 * Flattens the open dialog into list rows: a top inset, then day chips, bubbles and notices, then
 * a bottom marker. The store's signals lead to refresh(), which compares the store's messages with
 * the copy kept here and picks the smallest change: none, a repaint, an insertion before the
 * marker, or a full reset. Both the insertion and the reset build their rows with appendRows().
 */
#include "screens/MessageListModel.h"

#include "screens/MessageGroup.h"
#include "store/AppStore.h"

#include <algorithm>

namespace {

bool isNotice(const Message& message)
{
    return message.kind == u"order" || message.kind == u"system";
}

} // namespace

MessageListModel::MessageListModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store)
{
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts & (StatePart::Messages | StatePart::Chats))
            refresh();
    });
    connect(&m_store, &AppStore::selectedChatChanged, this, &MessageListModel::refresh);
    refresh();
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case TextRole:
        return row.kind == Kind::DayChip ? row.day : row.message.text;
    case KindRole:
        return int(row.kind);
    case AtRole:
        return row.message.at;
    case OwnRole:
        return row.message.own;
    case DayRole:
        return row.day;
    default:
        return {};
    }
}

QStringList MessageListModel::dayChips() const
{
    QStringList days;
    for (const Row& row : m_rows)
        if (row.kind == Kind::DayChip)
            days.append(row.day);
    return days;
}

QList<MessageListModel::Row> MessageListModel::rowsFor(const QList<Message>& messages)
{
    QList<Row> rows;
    // The spare eight cover the inset, the marker and a few day chips; more chips merely make the
    // list grow.
    rows.reserve(messages.size() + 8);
    rows.append(Row{Kind::TopInset, {}, {}});
    appendRows(rows, MessageGroup::group(messages));
    rows.append(Row{Kind::BottomMarker, {}, {}});
    return rows;
}

void MessageListModel::appendRows(QList<Row>& rows, const QList<MessageGroup>& groups)
{
    for (const MessageGroup& group : groups) {
        // An unreadable time still makes a group of its own, but an empty chip would only be noise.
        if (!group.day.isEmpty() && !group.continued)
            rows.append(Row{Kind::DayChip, group.day, {}});
        for (const Message& message : group.messages)
            rows.append(Row{isNotice(message) ? Kind::Notice : Kind::Bubble, group.day, message});
    }
}

void MessageListModel::refresh()
{
    const std::optional<QString> node = m_store.selectedChat();
    const std::optional<Chat> chat = m_store.activeChat();
    QList<Message> messages = m_store.activeMessages();
    // Before the first refresh there are no rows, so even an unselected chat, equal to the initial
    // m_node, takes the reset path and gets its inset and marker.
    const bool sameDialog = node == m_node && !m_rows.isEmpty();
    const Chat newChat = chat.value_or(Chat{});

    if (sameDialog && messages == m_messages) {
        if (!(newChat == m_chat)) {
            m_chat = newChat;  // the avatar's initials or colour
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        }
        return;
    }

    const qsizetype oldCount = m_messages.size();
    m_chat = newChat;
    // The size test has to come first: std::equal reads as many messages from the new list as the
    // old one holds.
    const bool appended = sameDialog && messages.size() > oldCount &&
                          std::equal(m_messages.cbegin(), m_messages.cend(), messages.cbegin());
    if (appended) {
        // New messages at the end (a send, a poll): only they are grouped, going on with the last
        // day on show, and inserted before the marker; the rows above stay as they are.
        std::optional<QString> lastDay;
        // More than the inset and the marker means that a message row stands just before the
        // marker, and it carries its day label even when that is empty.
        if (m_rows.size() > 2)
            lastDay = m_rows.at(m_rows.size() - 2).day;
        QList<Row> added;
        appendRows(added, MessageGroup::group(messages.mid(oldCount), lastDay));
        // The marker's own index, so the marker is pushed down. With four rows and two added, rows
        // 3 and 4 are new and the marker moves to 5. At least one message is new here, so the
        // range is not empty.
        const int first = int(m_rows.size()) - 1;
        beginInsertRows({}, first, first + int(added.size()) - 1);
        for (qsizetype i = 0; i < added.size(); ++i)
            m_rows.insert(first + i, added.at(i));
        m_messages = std::move(messages);
        endInsertRows();
    } else {
        // Another dialog, or a change among the messages already on show, such as one removed or
        // edited.
        beginResetModel();
        m_rows = rowsFor(messages);
        m_messages = std::move(messages);
        m_node = node;
        endResetModel();
    }
    // Sent after the model has finished its change, so receivers see the new rows. A reset that
    // leaves the number of messages as it was in the same dialog sends neither signal.
    if (!sameDialog)
        Q_EMIT dialogSwitched();
    else if (m_messages.size() != oldCount)
        Q_EMIT countChanged();
}
