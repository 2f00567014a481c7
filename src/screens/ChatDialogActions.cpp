#include "screens/ChatDialogActions.h"

#include "store/AppStore.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <functional>

namespace {

// The store offers no public action for these two in-place edits, but its state-editing lever is
// what every action uses to announce the change to all views. Reaching it through a derived name
// keeps the edit on the same path (and the same change signal) as the store's own actions.
struct StateEdit : AppStore {
    static void apply(AppStore& store, StateParts parts, const std::function<void(AppState&)>& edit)
    {
        (store.*(&StateEdit::modifyState))(parts, edit);
    }
};

bool editChat(AppStore& store, const QString& node, const std::function<void(Chat&)>& edit)
{
    const QList<Chat>& chats = store.state().chats;
    const auto found =
        std::find_if(chats.cbegin(), chats.cend(), [&](const Chat& chat) { return chat.node == node; });
    if (found == chats.cend())
        return false;
    const qsizetype at = found - chats.cbegin();
    StateEdit::apply(store, StatePart::Chats, [&](AppState& state) { edit(state.chats[at]); });
    store.persist();
    return true;
}

} // namespace

namespace ChatDialogActions {

bool markUnread(AppStore& store, const QString& node)
{
    return editChat(store, node, [](Chat& chat) { chat.unread += 1; });
}

bool togglePin(AppStore& store, const QString& node)
{
    return editChat(store, node, [](Chat& chat) { chat.pinned = !chat.pinned; });
}

void copyId(AppStore& store, const QString& node)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(node);
    store.notify(QStringLiteral("ID чата скопирован"), QStringLiteral("doc.on.doc"), Tint::blue);
}

} // namespace ChatDialogActions
