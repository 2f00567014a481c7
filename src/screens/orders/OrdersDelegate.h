#pragma once

#include <QStyledItemDelegate>

class OrdersList;

// Paints every item of the orders list: the card's column titles, the order rows and the empty
// text. The overview block on top is a real widget; the delegate only gives it its room.
class OrdersDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit OrdersDelegate(OrdersList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    static qreal emptyHeight();
    static void paintEmpty(QPainter& painter, const QRectF& itemRect);
    static const QString& emptyText();

    static constexpr qreal kEmptySpace = 40;

private:
    OrdersList* m_list;
};
