#pragma once

#include <QRectF>

// The column grid shared by the header row and every lot row. The fixed widths keep headers and
// cells aligned whatever the window width; the lot column takes what is left.
struct LotColumns {
    QRectF toggle;
    QRectF lot;
    QRectF price;
    QRectF amount;
    QRectF views;
    QRectF raised;
    QRectF menu;

    static constexpr qreal kToggleWidth = 34;
    static constexpr qreal kPriceWidth = 98;
    static constexpr qreal kAmountWidth = 86;
    static constexpr qreal kViewsWidth = 56;
    static constexpr qreal kRaisedWidth = 64;
    static constexpr qreal kMenuWidth = 26;

    // Splits `content` (a row inside its insets) into the columns; each cell spans its full height.
    static LotColumns in(const QRectF& content);
};
