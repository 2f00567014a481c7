#pragma once

#include "theme/ButtonStyle.h"
#include "theme/ThemeColor.h"

// A filter chip of the orders screen: the filter's label and a capsule with its count. The chip
// of the current filter (a checked button) is filled with the account accent; the others are
// quiet panels.
class OrdersFilterChipStyle final : public ButtonStyle {
public:
    explicit OrdersFilterChipStyle(qint64 chipCount = 0, ThemeColor accentColor = ThemeColor::accent())
        : count(chipCount), accent(accentColor)
    {
    }

    qint64 count = 0;
    ThemeColor accent;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<OrdersFilterChipStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kRadius = 8;
    static constexpr qreal kPadX = 11;
    static constexpr qreal kPadY = 6;
    static constexpr qreal kCountPadX = 5;
    static constexpr qreal kCountPadY = 1;
    static constexpr qreal kCountGap = 6;
};
