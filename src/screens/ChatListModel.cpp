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
    QList<Chat> fresh = m_store.chats();
    bool sameRows = fresh.size() == m_chats.size();
    for (qsizetype i = 0; sameRows && i < fresh.size(); ++i)
        sameRows = fresh.at(i).node == m_chats.at(i).node;
    if (!sameRows) {
        // Rows come, go and move one by one rather than by a reset: the view keeps its current
        // row, its selection and its place.
        Q_EMIT aboutToRearrange();
        rearrange(fresh);
        Q_EMIT rearranged();
    }

    // Same dialogs in the same order now: repaint only the rows whose content moved on.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        if (fresh.at(i) == m_chats.at(i))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    m_chats = std::move(fresh);
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
}

void ChatListModel::rearrange(const QList<Chat>& fresh)
{
    QHash<QString, qsizetype> wanted;
    wanted.reserve(fresh.size());
    for (qsizetype i = 0; i < fresh.size(); ++i)
        wanted.insert(fresh.at(i).node, i);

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

    // The rows left go into the wanted order. Those off the longest run already in order move one
    // at a time when they are few (a dialog with a new message goes to the top); a wholesale
    // reorder is one layout change.
    std::vector<qsizetype> order;
    order.reserve(size_t(m_chats.size()));
    for (const Chat& chat : std::as_const(m_chats))
        order.push_back(wanted.value(chat.node));
    std::vector<bool> fixed = inLongestRun(order);
    const auto moves = qsizetype(std::count(fixed.cbegin(), fixed.cend(), false));
    constexpr qsizetype kMovesAtMost = 32;
    if (moves > 0 && moves <= kMovesAtMost) {
        std::vector<qsizetype> loose;
        for (size_t i = 0; i < order.size(); ++i)
            if (!fixed.at(i))
                loose.push_back(order.at(i));
        std::sort(loose.begin(), loose.end());
        for (const qsizetype target : loose) {
            const auto from = qsizetype(std::find(order.cbegin(), order.cend(), target) - order.cbegin());
            // Right after the last row already in place that comes before it.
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
    } else if (moves > 0) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<qsizetype> byTarget(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            byTarget[i] = qsizetype(i);
        std::stable_sort(byTarget.begin(), byTarget.end(),
                         [&](qsizetype a, qsizetype b) { return order.at(size_t(a)) < order.at(size_t(b)); });
        QList<Chat> reordered;
        reordered.reserve(m_chats.size());
        std::vector<int> newRow(order.size());
        for (size_t to = 0; to < byTarget.size(); ++to) {
            reordered.append(m_chats.at(byTarget.at(to)));
            newRow[size_t(byTarget.at(to))] = int(to);
        }
        m_chats = std::move(reordered);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before)
            after.append(index(newRow.at(size_t(old.row()))));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // New rows come in where they belong, a run at a time.
    for (qsizetype i = 0; i < fresh.size();) {
        if (i < m_chats.size() && m_chats.at(i).node == fresh.at(i).node) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < fresh.size() && (i >= m_chats.size() || fresh.at(end).node != m_chats.at(i).node))
            ++end;
        beginInsertRows({}, int(i), int(end - 1));
        m_chats.insert(i, end - i, Chat{});
        std::copy(fresh.cbegin() + i, fresh.cbegin() + end, m_chats.begin() + i);
        endInsertRows();
        i = end;
    }

    // Rows that cannot be told apart (two dialogs under one node) defeat the steps above; a reset
    // still shows the list right.
    bool same = m_chats.size() == fresh.size();
    for (qsizetype i = 0; same && i < fresh.size(); ++i)
        same = m_chats.at(i).node == fresh.at(i).node;
    if (!same) {
        beginResetModel();
        m_chats = fresh;
        endResetModel();
    }
}
