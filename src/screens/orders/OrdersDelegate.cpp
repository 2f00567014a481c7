/*
 * Draws and measures the items of the orders list according to the kind the model gives each row.
 * The model supplies the order and its place in the card, while the list supplies hover, keyboard
 * focus and density, so a change in any of these needs a repaint or a new layout from the list.
 * The drawing itself goes to the static painters of the header and order rows, or to paintEmpty()
 * here.
 */
#include "screens/orders/OrdersDelegate.h"

#include "screens/orders/OrdersCard.h"
#include "screens/orders/OrdersHeaderRow.h"
#include "screens/orders/OrdersList.h"
#include "screens/orders/OrdersModel.h"
#include "screens/orders/OrdersRow.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont emptyFont()
{
    return Fonts::text(12);
}

}  // namespace

OrdersDelegate::OrdersDelegate(OrdersList* list) : QStyledItemDelegate(list), m_list(list) {}

const QString& OrdersDelegate::emptyText()
{
    static const QString text = QStringLiteral("Нет сделок в этом фильтре");
    return text;
}

// Measured once and kept for the life of the program. A font 14.4 high gives 14.4 + 2 * 40 = 94.4,
// rounded up to 95.
qreal OrdersDelegate::emptyHeight()
{
    static const qreal height = std::ceil(QFontMetricsF(emptyFont()).height() + 2 * kEmptySpace);
    return height;
}

void OrdersDelegate::paintEmpty(QPainter& painter, const QRectF& itemRect)
{
    // The flags are the reverse of the header row's: this slice closes the card at the bottom and
    // does not open it at the top.
    OrdersCard::kCard.paint(painter, itemRect, false, true);
    painter.save();
    painter.setFont(emptyFont());
    painter.setPen(Palette::textMuted());
    painter.drawText(CardSlice::column(itemRect), Qt::AlignCenter | Qt::TextSingleLine, emptyText());
    painter.restore();
}

void OrdersDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const OrdersModel* model = m_list->ordersModel();
    // The row is checked against the model's present size before kind() or order() is asked about
    // it.
    if (!index.isValid() || index.row() >= model->rowCount())
        return;
    const int row = index.row();
    const QRectF rect(option.rect);
    switch (model->kind(row)) {
    case OrdersModel::Kind::Overview:
    case OrdersModel::Kind::Spacer: return;
    case OrdersModel::Kind::ColumnHeader: OrdersHeaderRow::paint(*painter, rect); return;
    case OrdersModel::Kind::Empty: paintEmpty(*painter, rect); return;
    case OrdersModel::Kind::Order: {
        OrdersRow::Look look;
        look.hover = m_list->hoverRow() == row;
        // keyboardRow() is -1 while the list lacks focus, so no row is then drawn as focused.
        look.focused = m_list->keyboardRow() == row;
        look.ruleBelow = model->ruleBelow(row);
        look.last = model->isLast(row);
        OrdersRow::paint(*painter, rect, model->order(row), look);
        return;
    }
    }
}

QSize OrdersDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const OrdersModel* model = m_list->ordersModel();
    if (!index.isValid() || index.row() >= model->rowCount())
        return {};
    // The list stretches every item to its own width; only heights matter here.
    qreal height = 0;
    switch (model->kind(index.row())) {
    case OrdersModel::Kind::Overview: height = m_list->overviewRowHeight(); break;
    case OrdersModel::Kind::ColumnHeader: height = OrdersHeaderRow::height(); break;
    case OrdersModel::Kind::Order: height = OrdersRow::height(m_list->compact()); break;
    case OrdersModel::Kind::Empty: height = emptyHeight(); break;
    case OrdersModel::Kind::Spacer: height = OrdersModel::kBottomMargin; break;
    }
    // Rounding up keeps a fractional height from cutting off the row's last pixel line: 40.2
    // becomes 41.
    return QSize(1, int(std::ceil(height)));
}

void OrdersDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    // Only row 0 holds the overview widget. Its place comes from the shared list helper, not
    // straight from the item's rectangle.
    if (index.row() == 0)
        editor->setGeometry(PaintedRowList::overviewGeometry(option.rect));
}
