/*
 * Measures and paints a table's title row. Both functions take the font from titleFont(), so the
 * measured height fits the line drawn.
 */
#include "widgets/ColumnTitles.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont titleFont()
{
    return Fonts::text(8.5, QFont::DemiBold);
}

}  // namespace

qreal ColumnTitles::rowHeight(qreal insetY)
{
    // Rounded up to whole units: a 13.2 line with insets of 4 gives 22.
    return std::ceil(QFontMetricsF(titleFont()).height() + 2 * insetY);
}

void ColumnTitles::paint(QPainter& painter, std::initializer_list<Title> titles)
{
    painter.save();
    painter.setFont(titleFont());
    painter.setPen(Palette::textMuted());
    for (const Title& title : titles)
        painter.drawText(title.cell, title.alignment | Qt::AlignVCenter | Qt::TextSingleLine, title.text);
    painter.restore();
}
