#pragma once

#include "theme/ButtonStyle.h"

// One segment of a segmented choice: the chosen one raised on the panel colour, the others flat.
class SegmentStyle final : public ButtonStyle {
public:
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<SegmentStyle>(*this); }
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kRadius = 6.0;
};
