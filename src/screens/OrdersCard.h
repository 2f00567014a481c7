#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

// The table card of the orders screen. It spans many items of the list (the header row, the order
// rows or the empty text); each item paints the slice of the card that lies in it, so the slices
// join into one rounded card however far the list is scrolled.
class OrdersCard {
public:
    // The band of the screen the card occupies, inside the screen margin.
    static QRectF column(const QRectF& itemRect);
    // The slice of the card inside `itemRect`; `first` and `last` mark the card's own top and
    // bottom, where the corners are rounded.
    static void paintSlice(QPainter& painter, const QRectF& itemRect, bool first, bool last);
    // The inside of the card within its outline, for fills that must keep the rounded corners.
    static QPainterPath innerShape(const QRectF& itemRect, bool first, bool last);

    static constexpr qreal kScreenMargin = 22;
    static constexpr qreal kRadius = 14;
    // How far a slice pretends the card goes on beyond the item, so only the ends get corners.
    static constexpr qreal kOverhang = 64;
};
