#pragma once

#include "model/AppState.h"
#include "theme/ButtonStyle.h"
#include "theme/CardSlice.h"
#include "theme/Palette.h"

#include <QRectF>

class QPainter;

// The card of one game: a header band with the game, two count badges and the section raise
// button, then the column header and the lot rows. The card spans several items of the list; each
// paints the slice of the card frame that lies in it, so the slices join into one rounded card.
class LotGroupCard {
public:
    struct BadgeLook {
        QString text;
        Palette::Role tint;
    };

    // The horizontal band of the screen the cards occupy, inside the screen margin.
    static QRectF cardColumn(const QRectF& itemRect) { return CardSlice::column(itemRect); }

    static qreal headerHeight();
    static QRectF raiseButtonRect(const QRectF& itemRect);
    static QList<BadgeLook> badges(const QList<Lot>& lots);
    static QList<BadgeLook> badges(int lotCount, int activeCount);
    static void paintHeader(QPainter& painter, const QRectF& itemRect, const QString& game, int lotCount,
                            int activeCount, const ButtonState& raiseState);

    static const QString& raiseText();

    static constexpr qreal kRadius = 12;
    static constexpr qreal kBandInsetX = 14;
    static constexpr qreal kBandInsetY = 9;
    static constexpr qreal kBadgeSpacing = 8;
    // The card's frame, painted a slice per item: the header band's, the column titles' and each lot row's.
    static constexpr CardSlice kFrame{kRadius};
};
