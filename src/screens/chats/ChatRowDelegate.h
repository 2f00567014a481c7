#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class AppStore;
struct Chat;

// Paints one dialog row: the avatar with its online dot, the name with the support seal and the pin,
// the time, the last message, and at the right end the unread count or the game. The row is
// selected when it is the store's selected dialog, and lit while the pointer is over it.
class ChatRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ChatRowDelegate(AppStore& store, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static void paintRow(QPainter& painter, const QRectF& rect, const Chat& chat, bool selected, bool hovered);

    static constexpr qreal kRowHeight = 54.0;
    static constexpr qreal kCompactRowHeight = 44.0;
    // The row's height for the density setting; everything in a row is centred on it.
    static qreal rowHeight(bool compact) { return compact ? kCompactRowHeight : kRowHeight; }
    static constexpr qreal kRowGap = 2.0;
    static constexpr qreal kAvatar = 38.0;
    static constexpr qreal kPadX = 10.0;
    static constexpr qreal kRadius = 10.0;

private:
    AppStore& m_store;
};
