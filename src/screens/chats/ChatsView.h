#pragma once

#include <QWidget>

class AppStore;
class ChatListPane;
class ChatPane;

// The chats screen: the dialog list on the left, a hairline, and the open dialog on the right. It
// keeps almost nothing of its own: the list, the selection, the filter, the search, the composer
// and the messages all live in the store.
class ChatsView : public QWidget {
    Q_OBJECT

public:
    explicit ChatsView(AppStore& store, QWidget* parent = nullptr);

    ChatListPane* listPane() const { return m_list; }
    ChatPane* chatPane() const { return m_pane; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setReadingOrder();
    void appendDialogOrder(QList<QWidget*>& order) const;

    ChatListPane* m_list;
    ChatPane* m_pane;
};
