/*
 * Paints the column titles of a card, taking the frame and column from LotGroupCard and the cell
 * rectangles from LotColumns, so titles and lot cells share one grid.
 */
#include "screens/lots/LotHeaderRow.h"

#include "screens/lots/LotColumns.h"
#include "screens/lots/LotGroupCard.h"
#include "theme/TableColumns.h"
#include "widgets/ColumnTitles.h"

qreal LotHeaderRow::height()
{
    static const qreal height = ColumnTitles::rowHeight(kInsetY);
    return height;
}

void LotHeaderRow::paint(QPainter& painter, const QRectF& itemRect)
{
    LotGroupCard::kFrame.paint(painter, itemRect, false, false);
    const QRectF column = LotGroupCard::cardColumn(itemRect);
    const QRectF content = TableColumns::rowContent(column, itemRect, kInsetY);
    const LotColumns columns = LotColumns::in(content);
    // The alignment is given for each title separately. The menu column gets no title, though
    // LotColumns still reserves its width at the right end.
    ColumnTitles::paint(painter, {{columns.toggle, Qt::AlignLeft, QStringLiteral("ВКЛ")},
                                  {columns.lot, Qt::AlignLeft, QStringLiteral("ЛОТ")},
                                  {columns.price, Qt::AlignRight, QStringLiteral("ЦЕНА")},
                                  {columns.amount, Qt::AlignHCenter, QStringLiteral("КОЛ-ВО")},
                                  {columns.views, Qt::AlignRight, QStringLiteral("ПРОСМ.")},
                                  {columns.raised, Qt::AlignRight, QStringLiteral("ПОДНЯТ")}});
}
