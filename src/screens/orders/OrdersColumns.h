#pragma once

#include <QRectF>

// The column grid shared by the table's header row and every order row: fixed widths keep titles
// and cells aligned at any window width; the lot column takes what is left.
struct OrdersColumns {
    QRectF order;
    QRectF lot;
    QRectF buyer;
    QRectF price;
    QRectF fee;
    QRectF date;
    QRectF status;

    static constexpr qreal kOrderWidth = 82;
    static constexpr qreal kBuyerWidth = 118;
    static constexpr qreal kPriceWidth = 82;
    static constexpr qreal kFeeWidth = 74;
    static constexpr qreal kDateWidth = 66;
    static constexpr qreal kStatusWidth = 92;

    // Splits `content` (a row inside its insets) into the columns; each cell spans its full height.
    static OrdersColumns in(const QRectF& content);
};
