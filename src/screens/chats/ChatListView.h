#pragma once

#include <QListView>

class AppStore;

// The dialog list of the chats screen: a plain list view whose rows the delegate paints, and which
// tells screen readers which dialog is open (ChatListAccessible).
class ChatListView : public QListView {
    Q_OBJECT

public:
    ChatListView(AppStore& store, QWidget* parent = nullptr);

    AppStore& store() const { return m_store; }
    // Opens the dialog in `row`, as a click does; for assistive technology.
    void activateRow(int row);

Q_SIGNALS:
    void rowActivated(const QModelIndex& index);

private:
    AppStore& m_store;
};
