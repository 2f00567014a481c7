#pragma once

#include "theme/ButtonStyle.h"

// The look of the small − and + stepper buttons (a lot row's amount, the settings steppers, the
// key queue's add button): a bold symbol on an 18-point rounded square that darkens while held down.
class StepperButtonStyle final : public ButtonStyle {
public:
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<StepperButtonStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kSide = 18;
    static constexpr qreal kRadius = 5;
    static constexpr qreal kSymbolSize = 8;
};
