#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

// A card drawn across many items of a painted list. Each item paints the slice of the card that
// lies in it, so the slices join into one rounded card however far the list is scrolled.
class CardSlice {
public:
    explicit constexpr CardSlice(qreal radius) : m_radius(radius) {}

    // The band of the screen the card occupies, inside the screen margin.
    static QRectF column(const QRectF& itemRect);
    // The slice of the card inside `itemRect`; `first` and `last` mark the card's own top and
    // bottom, where the corners are rounded.
    void paint(QPainter& painter, const QRectF& itemRect, bool first, bool last) const;
    // The inside of the card within its outline, for fills that must keep the rounded corners.
    QPainterPath innerShape(const QRectF& itemRect, bool first, bool last) const;

    constexpr qreal radius() const { return m_radius; }

    static constexpr qreal kScreenMargin = 22;
    // How far a slice pretends the card goes on beyond the item, so only the ends get corners.
    static constexpr qreal kOverhang = 64;

private:
    QRectF sliceRect(const QRectF& itemRect, bool first, bool last) const;

    qreal m_radius;
};
