#include "screens/chats/MessageListModel.h"

#include "common/Clock.h"
#include "screens/chats/MessageGroup.h"
#include "screens/chats/MessageTime.h"
#include "store/AppStore.h"

#include <algorithm>

namespace {

bool isNotice(const Message& message)
{
    return message.kind == u"order" || message.kind == u"system";
}

// Texts still shared with the store's copy are equal without reading them: a long history is
// compared with the store's on every change.
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameMessage(const Message& a, const Message& b)
{
    return a.id == b.id && a.authorId == b.authorId && a.own == b.own && a.delivery == b.delivery &&
           sameText(a.text, b.text) && sameText(a.at, b.at) && sameText(a.author, b.author) && sameText(a.kind, b.kind);
}

bool sameMessages(const QList<Message>& a, qsizetype count, const QList<Message>& b)
{
    if (a.size() < count || b.size() < count)
        return false;
    if (a.constData() == b.constData())
        return true;
    for (qsizetype i = 0; i < count; ++i)
        if (!sameMessage(a.at(i), b.at(i)))
            return false;
    return true;
}

}  // namespace

MessageListModel::MessageListModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store)
{
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts & (StatePart::Messages | StatePart::Chats))
            refresh();
    });
    connect(&m_store, &AppStore::selectedChatChanged, this, &MessageListModel::refresh);
    m_labelDay = MessageGroup::today();
    refresh();
    followDays(this);
}

QCoro::Task<> MessageListModel::followDays(QPointer<MessageListModel> self)
{
    using namespace std::chrono;
    while (self) {
        // Until just past the next local midnight, but never longer than an hour: a machine that
        // slept, or a clock set by hand, is noticed within the hour.
        const QDateTime now = Clock::current().now().toLocalTime();
        const QDateTime midnight(now.date().addDays(1), QTime(0, 0), Qt::LocalTime);
        const qint64 untilMidnight = now.msecsTo(midnight) + 1000;
        const qint64 wait = std::clamp<qint64>(untilMidnight, 1000, duration_cast<milliseconds>(hours(1)).count());
        co_await Clock::current().sleep(milliseconds(wait));
        if (!self)
            co_return;
        self->checkDay();
    }
}

void MessageListModel::checkDay()
{
    const QDate today = MessageGroup::today();
    if (today == m_labelDay)
        return;
    m_labelDay = today;
    // Groups keep their dates, so only the labels move on: rebuild the rows (the same rows come
    // out) and repaint them with today's words.
    QList<Row> rows = rowsFor(m_messages);
    if (rows != m_rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
    Q_EMIT dayChanged();
}

QString MessageListModel::accessibleText(const Row& row)
{
    switch (row.kind) {
    case Kind::DayChip: return MessageGroup::labelFor(row.day, MessageGroup::today());
    case Kind::Notice: return row.message.text;
    case Kind::Bubble: {
        const QString time = MessageTime::clock(row.message.at);
        // A reader hears what is on show: a long message by its first part, not a megabyte.
        constexpr qsizetype kSpokenLength = 2000;
        const bool cut = row.message.text.size() > kSpokenLength;
        QString text = (row.message.own ? QStringLiteral("Вы") : QStringLiteral("Покупатель")) + QStringLiteral(": ") +
                       (cut ? row.message.text.left(kSpokenLength) + QStringLiteral("…") : row.message.text);
        if (!time.isEmpty())
            text += QStringLiteral(", ") + time;
        switch (row.message.delivery) {
        case Message::Delivery::Sending: text += QStringLiteral(", отправляется"); break;
        case Message::Delivery::Failed: text += QStringLiteral(", не отправлено"); break;
        case Message::Delivery::Sent:
        case Message::Delivery::Delivered: break;
        }
        return text;
    }
    // The two invisible ends still reach a reader as items: they say where the history ends.
    case Kind::TopInset: return QStringLiteral("Начало истории");
    case Kind::BottomMarker: return QStringLiteral("Конец истории");
    }
    return {};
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
    case TextRole:
        return row.kind == Kind::DayChip ? MessageGroup::labelFor(row.day, MessageGroup::today()) : row.message.text;
    case Qt::AccessibleTextRole: return accessibleText(row);
    case KindRole: return int(row.kind);
    case AtRole: return row.message.at;
    case OwnRole: return row.message.own;
    case DayRole: return MessageGroup::labelFor(row.day, MessageGroup::today());
    default: return {};
    }
}

QStringList MessageListModel::dayChips() const
{
    QStringList days;
    const QDate today = MessageGroup::today();
    for (const Row& row : m_rows)
        if (row.kind == Kind::DayChip)
            days.append(MessageGroup::labelFor(row.day, today));
    return days;
}

QList<MessageListModel::Row> MessageListModel::rowsFor(const QList<Message>& messages)
{
    QList<Row> rows;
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
        if (group.date && !group.continued)
            rows.append(Row{Kind::DayChip, group.date, {}});
        for (const Message& message : group.messages)
            rows.append(Row{isNotice(message) ? Kind::Notice : Kind::Bubble, group.date, message});
    }
}

void MessageListModel::setExpanded(qint64 id, bool expanded)
{
    if (expanded == m_expanded.contains(id))
        return;
    if (expanded)
        m_expanded.insert(id);
    else
        m_expanded.remove(id);
    if (const int row = rowOf(id); row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

int MessageListModel::rowOf(qint64 id) const
{
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const Row& candidate = m_rows.at(row);
        if ((candidate.kind == Kind::Bubble || candidate.kind == Kind::Notice) && candidate.message.id == id)
            return row;
    }
    return -1;
}

void MessageListModel::refresh()
{
    const std::optional<QString> node = m_store.selectedChat();
    const std::optional<Chat> chat = m_store.activeChat();
    QList<Message> messages = m_store.activeMessages();
    const bool sameDialog = node == m_node && !m_rows.isEmpty();
    const Chat newChat = chat.value_or(Chat{});
    if (!sameDialog)
        m_expanded.clear();

    // The same messages, some changed in place (how far a send has got): only their rows change,
    // so the reader keeps their place and the widgets over the rows stay.
    if (sameDialog && messages.size() == m_messages.size() && !messages.isEmpty()) {
        QList<int> changed;
        bool sameOrder = true;
        for (qsizetype i = 0; i < messages.size() && sameOrder; ++i) {
            const Message& now = messages.at(i);
            const Message& before = m_messages.at(i);
            sameOrder = now.id == before.id && sameText(now.text, before.text) && sameText(now.at, before.at) &&
                        sameText(now.kind, before.kind) && now.own == before.own;
            if (sameOrder && !sameMessage(now, before))
                changed.append(int(i));
        }
        if (sameOrder && !changed.isEmpty()) {
            m_chat = newChat;
            m_messages = std::move(messages);
            // The rows hold the messages in their order, among the day chips and the two ends.
            QList<int> messageRows;
            for (int row = 0; row < m_rows.size(); ++row)
                if (m_rows.at(row).kind == Kind::Bubble || m_rows.at(row).kind == Kind::Notice)
                    messageRows.append(row);
            for (const int i : std::as_const(changed)) {
                const int row = messageRows.value(i, -1);
                if (row < 0)
                    continue;
                m_rows[row].message = m_messages.at(i);
                Q_EMIT dataChanged(index(row), index(row));
            }
            return;
        }
    }

    if (sameDialog && messages.size() == m_messages.size() && sameMessages(messages, messages.size(), m_messages)) {
        if (!(newChat == m_chat)) {
            m_chat = newChat;  // the avatar's initials or colour
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        }
        return;
    }

    const qsizetype oldCount = m_messages.size();
    m_chat = newChat;
    const bool appended = sameDialog && messages.size() > oldCount && sameMessages(messages, oldCount, m_messages);
    if (appended) {
        // New messages at the end (a send, a poll): only they are grouped, going on with the last
        // day on show, and inserted before the marker; the rows above stay as they are.
        QList<Row> added;
        const QList<Message> fresh = messages.mid(oldCount);
        appendRows(added, m_rows.size() > 2 ? MessageGroup::groupAfter(fresh, m_rows.at(m_rows.size() - 2).day)
                                            : MessageGroup::group(fresh));
        const int first = int(m_rows.size()) - 1;
        beginInsertRows({}, first, first + int(added.size()) - 1);
        for (qsizetype i = 0; i < added.size(); ++i)
            m_rows.insert(first + i, added.at(i));
        m_messages = std::move(messages);
        endInsertRows();
    } else {
        beginResetModel();
        m_rows = rowsFor(messages);
        m_messages = std::move(messages);
        m_node = node;
        endResetModel();
    }
    if (!sameDialog)
        Q_EMIT dialogSwitched();
    else if (m_messages.size() != oldCount)
        Q_EMIT countChanged();
}
