/*
 * Paints the top slice of the table card, a tinted band inside it and the seven column titles. The
 * cells come from the same OrdersColumns grid as the order rows, which is what keeps titles and
 * values in line.
 */
#include "screens/orders/OrdersHeaderRow.h"

#include "screens/orders/OrdersCard.h"
#include "screens/orders/OrdersColumns.h"
#include "theme/Palette.h"
#include "theme/TableColumns.h"
#include "widgets/ColumnTitles.h"

#include <QPainter>

// The order matters: paint() pairs these texts with the cells by index, so a new column needs an
// entry in both places.
const QStringList& OrdersHeaderRow::titles()
{
    static const QStringList texts = {QStringLiteral("ЗАКАЗ"), QStringLiteral("ЛОТ"),      QStringLiteral("ПОКУПАТЕЛЬ"),
                                      QStringLiteral("ЦЕНА"),  QStringLiteral("КОМИССИЯ"), QStringLiteral("ДАТА"),
                                      QStringLiteral("СТАТУС")};
    return texts;
}

qreal OrdersHeaderRow::height()
{
    static const qreal height = ColumnTitles::rowHeight(kInsetY);
    return height;
}

void OrdersHeaderRow::paint(QPainter& painter, const QRectF& itemRect)
{
    OrdersCard::kCard.paint(painter, itemRect, true, false);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The band is clipped to the card's inner shape so that it does not spill over the rounded top
    // corners. Intersecting keeps any clip already set on the painter, and the restore below lifts
    // this one before the titles are drawn.
    painter.setClipPath(OrdersCard::kCard.innerShape(itemRect, true, false), Qt::IntersectClip);
    painter.fillRect(itemRect, Palette::fill());
    painter.restore();

    const QRectF column = CardSlice::column(itemRect);
    const QRectF content = TableColumns::rowContent(column, itemRect, kInsetY);
    const OrdersColumns cells = OrdersColumns::in(content);
    const QStringList& texts = titles();
    ColumnTitles::paint(painter, {{cells.order, Qt::AlignLeft, texts.at(0)},
                                  {cells.lot, Qt::AlignLeft, texts.at(1)},
                                  {cells.buyer, Qt::AlignLeft, texts.at(2)},
                                  {cells.price, Qt::AlignRight, texts.at(3)},
                                  {cells.fee, Qt::AlignRight, texts.at(4)},
                                  {cells.date, Qt::AlignRight, texts.at(5)},
                                  {cells.status, Qt::AlignRight, texts.at(6)}});
}
