#include "screens/chats/ChatListModel.h"

#include "model/Fmt.h"
#include "store/AppStore.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Texts still shared with the store's copy are equal without reading them: a list of thousands
// of dialogs is compared on every change of the store.
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameChat(const Chat& a, const Chat& b)
{
    return a.unread == b.unread && a.pinned == b.pinned && a.online == b.online && sameText(a.node, b.node) &&
           sameText(a.name, b.name) && sameText(a.color, b.color) && sameText(a.tag, b.tag) &&
           sameText(a.game, b.game) && sameText(a.orderId, b.orderId) && sameText(a.lastMessage, b.lastMessage) &&
           sameText(a.lastAt, b.lastAt);
}

}  // namespace

ChatListModel::ChatListModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store)
{
    m_chats = m_store.chats();
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Chats))
            refresh();
    });
    connect(&m_store, &AppStore::chatFilterChanged, this, &ChatListModel::refresh);
    connect(&m_store, &AppStore::searchChanged, this, &ChatListModel::refresh);
}

int ChatListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_chats.size());
}

QVariant ChatListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_chats.size())
        return {};
    const Chat& chat = m_chats.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return chat.name;
    case Qt::AccessibleTextRole: return accessibleText(chat);
    case NodeRole: return chat.node;
    default: return {};
    }
}

QString ChatListModel::accessibleText(const Chat& chat)
{
    QStringList parts{chat.name};
    if (chat.isSupport())
        parts << QStringLiteral("поддержка FunPay");
    if (chat.pinned)
        parts << QStringLiteral("закреплён");
    if (chat.unread > 0)
        parts << QStringLiteral("непрочитанных: ") + QString::number(chat.unread);
    if (!chat.game.isEmpty())
        parts << chat.game;
    const QString time = Fmt::chatTime(chat.lastAt);
    if (!time.isEmpty())
        parts << time;
    if (!chat.lastMessage.isEmpty())
        parts << chat.lastMessage;
    return parts.join(QStringLiteral(", "));
}

int ChatListModel::rowOf(const QString& node) const
{
    for (qsizetype i = 0; i < m_chats.size(); ++i)
        if (m_chats.at(i).node == node)
            return int(i);
    return -1;
}

QStringList ChatListModel::nodes() const
{
    QStringList list;
    list.reserve(m_chats.size());
    for (const Chat& chat : m_chats)
        list.append(chat.node);
    return list;
}

void ChatListModel::refresh()
{
    const QList<Chat>& all = m_store.state().chats;
    const QList<qsizetype> rows = m_store.chatRows();
    std::vector<const Chat*> fresh;
    fresh.reserve(size_t(rows.size()));
    for (const qsizetype row : rows)
        fresh.push_back(&all.at(row));

    bool sameRows = qsizetype(fresh.size()) == m_chats.size();
    for (size_t i = 0; sameRows && i < fresh.size(); ++i)
        sameRows = sameText(fresh.at(i)->node, m_chats.at(qsizetype(i)).node);
    if (!sameRows) {
        // Rows come, go and move one by one rather than by a reset: the view keeps its current
        // row, its selection and its place.
        Q_EMIT aboutToRearrange();
        rearrange(fresh);
        Q_EMIT rearranged();
    }

    // Same dialogs in the same order now: take over and repaint only the rows whose content moved on.
    qsizetype first = -1;
    qsizetype last = -1;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const auto row = qsizetype(i);
        if (sameChat(*fresh.at(i), m_chats.at(row)))
            continue;
        m_chats[row] = *fresh.at(i);
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
}

void ChatListModel::rearrange(const std::vector<const Chat*>& fresh)
{
    QStringList next;
    next.reserve(qsizetype(fresh.size()));
    for (const Chat* chat : fresh)
        next.append(chat->node);

    // A few steps go one by one (a dialog with a new message goes to the top, a read one leaves the
    // unread filter); a wholesale change (another filter, a search) is one layout change, which a
    // view takes in one go and which still keeps its current row and selection.
    constexpr int kStepsAtMost = 32;
    const auto steps = RowMoves::plan(nodes(), next, kStepsAtMost);
    if (!steps) {
        relayout(fresh, next);
        return;
    }
    for (const RowMoves::Step& step : *steps)
        apply(step, fresh);

    const auto count = qsizetype(fresh.size());
    // Rows that cannot be told apart (two dialogs under one node) defeat the steps above; a reset
    // still shows the list right.
    bool same = m_chats.size() == count;
    for (qsizetype i = 0; same && i < count; ++i)
        same = m_chats.at(i).node == fresh.at(size_t(i))->node;
    if (!same) {
        beginResetModel();
        m_chats.clear();
        for (const Chat* chat : fresh)
            m_chats.append(*chat);
        endResetModel();
    }
}

void ChatListModel::apply(const RowMoves::Step& step, const std::vector<const Chat*>& fresh)
{
    switch (step.kind) {
    case RowMoves::Step::Kind::Remove:
        beginRemoveRows({}, step.row, step.row + step.count - 1);
        m_chats.remove(step.row, step.count);
        endRemoveRows();
        break;
    case RowMoves::Step::Kind::Move:
        beginMoveRows({}, step.row, step.row, {}, step.before);
        m_chats.move(step.row, RowMoves::movedTo(step));
        endMoveRows();
        break;
    case RowMoves::Step::Kind::Insert: {
        beginInsertRows({}, step.row, step.row + step.count - 1);
        QList<Chat> arrived;
        arrived.reserve(step.count);
        for (int at = step.row; at < step.row + step.count; ++at)
            arrived.append(*fresh.at(size_t(at)));
        m_chats.insert(step.row, step.count, Chat{});
        std::move(arrived.begin(), arrived.end(), m_chats.begin() + step.row);
        endInsertRows();
        break;
    }
    }
}

void ChatListModel::relayout(const std::vector<const Chat*>& fresh, const QStringList& next)
{
    QHash<QString, qsizetype> wanted;
    wanted.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i)
        wanted.insert(next.at(i), i);

    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<qsizetype> rows;
    rows.reserve(size_t(before.size()));
    for (const QModelIndex& old : before)
        rows.push_back(wanted.value(m_chats.at(old.row()).node, -1));
    m_chats.clear();
    m_chats.reserve(qsizetype(fresh.size()));
    for (const Chat* chat : fresh)
        m_chats.append(*chat);
    QModelIndexList after;
    after.reserve(before.size());
    for (const qsizetype row : rows)
        after.append(row < 0 ? QModelIndex() : index(int(row)));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}
