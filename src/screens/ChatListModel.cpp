#include "screens/ChatListModel.h"

#include "model/Fmt.h"
#include "store/AppStore.h"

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
    case NodeRole:
        return chat.node;
    default:
        return {};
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

    if (sameRows) {
        // Same dialogs in the same order: repaint only the rows whose content moved on.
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
        return;
    }

    Q_EMIT aboutToReset();
    beginResetModel();
    m_chats = std::move(fresh);
    endResetModel();
    Q_EMIT resetDone();
}
