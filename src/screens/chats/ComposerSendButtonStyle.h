#pragma once

#include "theme/PrimaryButtonStyle.h"

// The send button: the primary look in the accent, with its label in the composer's smaller
// semibold type.
class ComposerSendButtonStyle final : public ButtonStyle {
public:
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<ComposerSendButtonStyle>(*this); }
    QSize sizeHint(const QString& text, const QString& icon) const override;
    Outline focusOutline(const QRectF& rect) const override { return {rect, PrimaryButtonStyle::kRadius}; }
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kPadX = 14.0;
    static constexpr qreal kPadY = 9.0;
    static constexpr qreal kFontSize = 11.5;
    static constexpr qreal kSymbolSize = 12.0;
};
