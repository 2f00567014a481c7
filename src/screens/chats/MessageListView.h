#pragma once

#include "screens/chats/MessageLink.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

#include <QHash>

class AppStore;
class MessageDelegate;
class MessageListModel;
class QLabel;
class QMenu;
class QVariantAnimation;

// The history of the open dialog. It opens at its end; when the number of messages changes it
// glides to the end; any other change of the store leaves the reader where they are. Only the rows
// on show, and a screenful either side, are measured exactly; the rest are laid out at estimated
// heights, and the reader's place is kept as estimates give way to measurements. Over the rows near
// the view lie the links of long and unsent messages, which the keyboard reaches after the list.
class MessageListView : public QListView {
    Q_OBJECT

public:
    explicit MessageListView(AppStore& store, QWidget* parent = nullptr);

    MessageListModel* messageModel() const { return m_model; }
    MessageDelegate* messageDelegate() const { return m_delegate; }
    QVariantAnimation* scrollAnimation() const { return m_scroll; }

    // Shows the bottom marker: at once, or with a short spring-like glide.
    void scrollToEnd(bool animated);
    bool isAtEnd() const;

    // The menu of a message: "Копировать" (what is selected in it), "Копировать всё сообщение",
    // "Выделить всё". A right click opens it for the message under the pointer; the Menu key or
    // Shift+F10 for the last message in sight.
    void openMessageMenu(int row, const QPoint& globalPosition);
    QMenu* messageMenu() const;
    // Opens a long message in full, or closes it again; the reader's place stays where it was.
    void toggleExpanded(qint64 id);
    // The links over the rows near the view (see MessageLink), in row order.
    QList<MessageLink*> links() const;
    // Lays the links over the rows now instead of on the next turn of the event loop.
    void syncLinks();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the selectable text over the bubble under the pointer, and closes the previous one
    // unless the reader is busy with it (it holds a selection).
    void followPointer(const QPoint& position);
    void closeSelectable(bool evenWithSelection);
    // Measures the rows on show and a screenful above and below; lays out again when a height
    // changed, keeping the row at the top where it is (or the end in view, for a reader there).
    void measureAroundView();
    // Measures the last rows, enough to fill two screens, so the end is where it will stay.
    void measureEnd();
    int rowAtY(int y) const;
    // The last message row that is in sight, or -1.
    int lastMessageInSight() const;
    // Opens the selectable text over the bubble in `row` (closing another one), if it is a bubble.
    QLabel* selectableFor(int row);
    void scheduleLinks();
    MessageLink* linkFor(MessageLink::Kind kind, qint64 id);

    AppStore& m_store;
    MessageListModel* m_model;
    MessageDelegate* m_delegate;
    QVariantAnimation* m_scroll;
    QPersistentModelIndex m_selectable;
    QPointer<QMenu> m_menu;
    bool m_measuring = false;
    // The links over the rows near the view, by message; the one with the keyboard stays while
    // its message does, wherever the reader scrolls.
    QHash<qint64, MessageLink*> m_expandLinks;
    QHash<qint64, MessageLink*> m_retryLinks;
    bool m_linksPending = false;
};
