/*
 * Connects the dialog list to the shared row-list accessibility class: factory() creates the
 * interface for a ChatListView, the selected row is answered from the store, and activation is
 * passed to the view.
 */
#include "screens/chats/ChatListAccessible.h"

#include "screens/chats/ChatListModel.h"
#include "screens/chats/ChatListView.h"
#include "store/AppStore.h"

ChatListAccessible::ChatListAccessible(ChatListView* list) : RowListAccessible(list) {}

QAccessibleInterface* ChatListAccessible::factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ChatListView") && object && object->isWidgetType())
        return new ChatListAccessible(static_cast<ChatListView*>(object));
    // A null result lets Qt go on to the next installed factory.
    return nullptr;
}

ChatListView* ChatListAccessible::list() const
{
    return static_cast<ChatListView*>(widget());
}

bool ChatListAccessible::isSelected(int row) const
{
    const std::optional<QString> selected = list()->store().selectedChat();
    return selected && list()->model() &&
           list()->model()->index(row, 0).data(ChatListModel::NodeRole).toString() == *selected;
}

void ChatListAccessible::activate(int row)
{
    list()->activateRow(row);
}
