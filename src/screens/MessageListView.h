#pragma once

#include <QListView>
#include <QPersistentModelIndex>

class AppStore;
class MessageDelegate;
class MessageListModel;
class QVariantAnimation;

// The history of the open dialog. It opens at its end; when the number of messages changes it
// glides to the end; any other change of the store leaves the reader where they are.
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Opens the selectable text over the bubble under the pointer, and closes the previous one
    // unless the reader is busy with it (it holds a selection).
    void followPointer(const QPoint& position);
    void closeSelectable(bool evenWithSelection);

    MessageListModel* m_model;
    MessageDelegate* m_delegate;
    QVariantAnimation* m_scroll;
    QPersistentModelIndex m_selectable;
};
