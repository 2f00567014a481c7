#pragma once

#include "theme/ButtonStyle.h"

// The "new template" button of the bar: a plus on a small strong-filled circle.
class TemplateAddButtonStyle final : public ButtonStyle {
public:
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<TemplateAddButtonStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kDiameter = 22.0;
};
