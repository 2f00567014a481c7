#pragma once

#include <QString>

class AppStore;

// The dialog actions of the chats screen's header menu that work on the state itself rather than
// through a store action: nothing of them goes to the marketplace.
namespace ChatDialogActions {

// Adds one to the dialog's unread count (it grows with every use) and saves; returns false, and
// changes nothing, when the dialog is no longer in the list.
bool markUnread(AppStore& store, const QString& node);
// Flips the dialog's pin and saves; false, with no change, when the dialog is gone.
bool togglePin(AppStore& store, const QString& node);
// Whether automation answers in the dialog: flips the dialog's pause, kept in the state whatever
// the live readings bring.
void togglePaused(AppStore& store, const QString& node);
// Puts the node on the clipboard as plain text and confirms with a toast.
void copyId(AppStore& store, const QString& node);

} // namespace ChatDialogActions
