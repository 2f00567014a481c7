/*
 * Turns a row number into the rowActivated signal, ignoring rows the model lacks.
 */
#include "screens/chats/ChatListView.h"

ChatListView::ChatListView(AppStore& store, QWidget* parent) : QListView(parent), m_store(store) {}

void ChatListView::activateRow(int row)
{
    if (model() && row >= 0 && row < model()->rowCount())
        Q_EMIT rowActivated(model()->index(row, 0));
}
