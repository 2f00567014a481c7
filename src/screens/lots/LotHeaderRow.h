#pragma once

#include <QRectF>

class QPainter;

// The column titles above the lot rows of a card, on the same grid as the rows.
class LotHeaderRow {
public:
    static qreal height();
    static void paint(QPainter& painter, const QRectF& itemRect);

    static constexpr qreal kInsetY = 6;
};
