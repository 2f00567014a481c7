#pragma once

#include "model/AppState.h"

#include <QRectF>
#include <QString>

class QPainter;

// One order of the table: number, lot and game, buyer with avatar, price, fee, date and status.
// Rows are painted by the list's delegate rather than built from widgets, so thousands of orders
// cost only the rows on screen.
class OrdersRow {
public:
    // What the list knows about the row at paint time.
    struct Look {
        bool hover = false;
        bool focused = false;  // the keyboard's current row while the list has focus
        bool ruleBelow = false;
        bool last = false;  // the card's rounded bottom ends with this row
    };

    // The row's height; `compact` is the density setting's shorter row.
    static qreal height(bool compact = false);
    static void paint(QPainter& painter, const QRectF& itemRect, const Order& order, const Look& look);

    // The row's texts, as the table shows them.
    static QString numberText(const Order& order);
    static QString feeText(double fee);
    // The first two whole characters of the buyer's name, upper-cased.
    static QString initials(const QString& buyer);
    // A review that waits for the seller's answer marks the row with a star.
    static bool showsStar(const Order& order);
    // What a screen reader says for the row.
    static QString accessibleText(const Order& order);

    static constexpr qreal kInsetY = 9;
    static constexpr qreal kCompactInsetY = 4;
    static constexpr qreal kLineSpacing = 2;
    static constexpr qreal kAvatarSize = 18;
    static constexpr qreal kAvatarGap = 6;
    static constexpr qreal kStarSize = 8;
    static constexpr qreal kStarGap = 4;
};
