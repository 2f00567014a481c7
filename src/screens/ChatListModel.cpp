#include "screens/ChatListModel.h"

#include "model/Fmt.h"
#include "store/AppStore.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Which entries belong to one longest strictly rising run of `values` (not necessarily adjacent).
std::vector<bool> inLongestRun(const std::vector<qsizetype>& values)
{
    std::vector<size_t> tails;  // index of the smallest last value of a run of each length
    std::vector<size_t> previous(values.size(), size_t(-1));
    for (size_t i = 0; i < values.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values.at(i),
                                         [&](size_t tail, qsizetype value) { return values.at(tail) < value; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> member(values.size(), false);
    for (size_t i = tails.empty() ? size_t(-1) : tails.back(); i != size_t(-1); i = previous.at(i))
        member[i] = true;
    return member;
}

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
    QHash<QString, qsizetype> wanted;
    wanted.reserve(qsizetype(fresh.size()));
    for (size_t i = 0; i < fresh.size(); ++i)
        wanted.insert(fresh.at(i)->node, qsizetype(i));
    QHash<QString, qsizetype> present;
    present.reserve(m_chats.size());
    for (qsizetype i = 0; i < m_chats.size(); ++i)
        present.insert(m_chats.at(i).node, i);

    // The steps a change takes: runs of rows that leave, runs that come, and rows that move (those
    // off the longest run of the staying rows already in order).
    qsizetype steps = 0;
    std::vector<qsizetype> order;
    order.reserve(size_t(m_chats.size()));
    bool leaving = false;
    for (const Chat& chat : std::as_const(m_chats)) {
        const auto at = wanted.constFind(chat.node);
        if (at == wanted.constEnd()) {
            steps += leaving ? 0 : 1;
            leaving = true;
            continue;
        }
        leaving = false;
        order.push_back(at.value());
    }
    bool coming = false;
    for (const Chat* chat : fresh) {
        const bool isNew = !present.contains(chat->node);
        steps += isNew && !coming ? 1 : 0;
        coming = isNew;
    }
    std::vector<bool> fixed = inLongestRun(order);
    steps += qsizetype(std::count(fixed.cbegin(), fixed.cend(), false));

    // A few steps go one by one (a dialog with a new message goes to the top, a read one leaves the
    // unread filter); a wholesale change (another filter, a search) is one layout change, which a
    // view takes in one go and which still keeps its current row and selection.
    constexpr qsizetype kStepsAtMost = 32;
    if (steps > kStepsAtMost) {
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
        return;
    }

    // Rows no longer listed leave, a run at a time, from the bottom up.
    for (qsizetype end = m_chats.size(); end > 0;) {
        if (wanted.contains(m_chats.at(end - 1).node)) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !wanted.contains(m_chats.at(begin - 1).node))
            --begin;
        beginRemoveRows({}, int(begin), int(end - 1));
        m_chats.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }

    // The rows left go into the wanted order, each moving right after the last row in place that
    // comes before it.
    std::vector<qsizetype> loose;
    for (size_t i = 0; i < order.size(); ++i)
        if (!fixed.at(i))
            loose.push_back(order.at(i));
    std::sort(loose.begin(), loose.end());
    for (const qsizetype target : loose) {
        const auto from = qsizetype(std::find(order.cbegin(), order.cend(), target) - order.cbegin());
        qsizetype to = 0;
        for (qsizetype q = 0, at = 0; at < qsizetype(order.size()); ++at) {
            if (at == from)
                continue;
            if (fixed.at(size_t(at)) && order.at(size_t(at)) < target)
                to = q + 1;
            ++q;
        }
        if (to != from) {
            beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
            m_chats.move(from, to);
            endMoveRows();
            order.erase(order.begin() + from);
            order.insert(order.begin() + to, target);
            fixed.erase(fixed.begin() + from);
            fixed.insert(fixed.begin() + to, true);
        } else {
            fixed[size_t(from)] = true;
        }
    }

    // New rows come in where they belong, a run at a time.
    const auto count = qsizetype(fresh.size());
    for (qsizetype i = 0; i < count;) {
        if (i < m_chats.size() && m_chats.at(i).node == fresh.at(size_t(i))->node) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < count && (i >= m_chats.size() || fresh.at(size_t(end))->node != m_chats.at(i).node))
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        QList<Chat> arrived;
        arrived.reserve(end - i);
        for (qsizetype at = i; at < end; ++at)
            arrived.append(*fresh.at(size_t(at)));
        m_chats.insert(i, end - i, Chat{});
        std::move(arrived.begin(), arrived.end(), m_chats.begin() + i);
        endInsertRows();
        i = end;
    }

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
