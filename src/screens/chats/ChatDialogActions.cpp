/*
 * Each function takes the store and a chat's node and applies one user action: the unread count
 * and the pin change through a lambda given to editChat, the pause through its own store setter.
 */
#include "screens/chats/ChatDialogActions.h"

#include "store/AppStore.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ChatDialogActions {

bool markUnread(AppStore& store, const QString& node)
{
    return store.editChat(node, [](Chat& chat) { chat.unread += 1; });
}

bool togglePin(AppStore& store, const QString& node)
{
    return store.editChat(node, [](Chat& chat) { chat.pinned = !chat.pinned; });
}

void togglePaused(AppStore& store, const QString& node)
{
    store.setChatPaused(node, !store.isChatPaused(node));
}

void copyId(AppStore& store, const QString& node)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(node);
    store.notify(QStringLiteral("ID чата скопирован"), QStringLiteral("doc.on.doc"), Tint::blue);
}

} // namespace ChatDialogActions
