#pragma once

#include <QRectF>
#include <QStringList>

class QPainter;

// The column titles of the orders table, on a faint band at the top of the card.
class OrdersHeaderRow {
public:
    static qreal height();
    static void paint(QPainter& painter, const QRectF& itemRect);
    // The titles, left to right.
    static const QStringList& titles();

    static constexpr qreal kInsetY = 9;
};
