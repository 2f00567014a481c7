/*
 * Paints the column titles above the lots of a group card. The card frame is drawn first, then the
 * titles go into the cells that LotColumns computes from the inset content area. The menu column
 * gets no title.
 */
#include "screens/LotHeaderRow.h"

#include "screens/LotColumns.h"
#include "screens/LotGroupCard.h"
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

qreal LotHeaderRow::height()
{
    // Computed on the first call and kept for the whole run, so it needs the application's fonts
    // to be ready by then. It is rounded up to whole pixels: 22.3 becomes 23.
    static const qreal height = std::ceil(QFontMetricsF(headerFont()).height() + 2 * kInsetY);
    return height;
}

void LotHeaderRow::paint(QPainter& painter, const QRectF& itemRect)
{
    LotGroupCard::paintFrame(painter, itemRect, false, false);
    const QRectF column = LotGroupCard::cardColumn(itemRect);
    // The insets are taken off both sides, hence the doubled values in the width and height.
    const QRectF content(column.left() + LotColumns::kInsetX, itemRect.top() + kInsetY,
                         column.width() - 2 * LotColumns::kInsetX, itemRect.height() - 2 * kInsetY);
    const LotColumns columns = LotColumns::in(content);
    painter.save();
    painter.setFont(headerFont());
    painter.setPen(Palette::textMuted());
    const auto title = [&](const QRectF& cell, Qt::Alignment alignment, const QString& text) {
        painter.drawText(cell, alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    title(columns.toggle, Qt::AlignLeft, QStringLiteral("ВКЛ"));
    title(columns.lot, Qt::AlignLeft, QStringLiteral("ЛОТ"));
    title(columns.price, Qt::AlignRight, QStringLiteral("ЦЕНА"));
    title(columns.amount, Qt::AlignHCenter, QStringLiteral("КОЛ-ВО"));
    title(columns.views, Qt::AlignRight, QStringLiteral("ПРОСМ."));
    title(columns.raised, Qt::AlignRight, QStringLiteral("ПОДНЯТ"));
    painter.restore();
}
