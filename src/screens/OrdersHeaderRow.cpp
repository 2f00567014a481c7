/*
 * Paints the titles above the order table as the topmost slice of the card. The cells come from
 * OrdersColumns::in(), which gives the columns their places for a given content rectangle. The
 * height is worked out from the title font once and then kept.
 */
#include "screens/OrdersHeaderRow.h"

#include "screens/OrdersCard.h"
#include "screens/OrdersColumns.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont headerFont()
{
    return Fonts::text(8.5, QFont::DemiBold);
}

}  // namespace

// paint() picks titles by position, so their order here has to match the indices used there.
const QStringList& OrdersHeaderRow::titles()
{
    static const QStringList texts = {QStringLiteral("ЗАКАЗ"), QStringLiteral("ЛОТ"),      QStringLiteral("ПОКУПАТЕЛЬ"),
                                      QStringLiteral("ЦЕНА"),  QStringLiteral("КОМИССИЯ"), QStringLiteral("ДАТА"),
                                      QStringLiteral("СТАТУС")};
    return texts;
}

// One line of text plus the inset above and below, rounded up to whole pixels.
qreal OrdersHeaderRow::height()
{
    static const qreal height = std::ceil(QFontMetricsF(headerFont()).height() + 2 * kInsetY);
    return height;
}

void OrdersHeaderRow::paint(QPainter& painter, const QRectF& itemRect)
{
    OrdersCard::paintSlice(painter, itemRect, true, false);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Marked as the first slice but not the last, so the fill follows the rounded top corners and
    // runs straight through at the bottom. The clip is undone by restore() before the titles are
    // drawn.
    painter.setClipPath(OrdersCard::innerShape(itemRect, true, false), Qt::IntersectClip);
    painter.fillRect(itemRect, Palette::fill());
    painter.restore();

    const QRectF column = OrdersCard::column(itemRect);
    // Takes off the same vertical inset that height() added, which leaves the text its full line.
    const QRectF content(column.left() + OrdersColumns::kInsetX, itemRect.top() + kInsetY,
                         column.width() - 2 * OrdersColumns::kInsetX, itemRect.height() - 2 * kInsetY);
    const OrdersColumns cells = OrdersColumns::in(content);
    const QStringList& texts = titles();
    painter.save();
    painter.setFont(headerFont());
    painter.setPen(Palette::textMuted());
    const auto title = [&](const QRectF& cell, Qt::Alignment alignment, const QString& text) {
        painter.drawText(cell, alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    title(cells.order, Qt::AlignLeft, texts.at(0));
    title(cells.lot, Qt::AlignLeft, texts.at(1));
    title(cells.buyer, Qt::AlignLeft, texts.at(2));
    title(cells.price, Qt::AlignRight, texts.at(3));
    title(cells.fee, Qt::AlignRight, texts.at(4));
    title(cells.date, Qt::AlignRight, texts.at(5));
    title(cells.status, Qt::AlignRight, texts.at(6));
    painter.restore();
}
