/*
 * Declares a button style that carries its own tint and a compact switch; both are public and are
 * read at each call, so a later change shows at the next measuring or painting.
 */
#pragma once

#include "theme/ButtonStyle.h"
#include "theme/ThemeColor.h"

// The filled button of a screen's main action: white semibold label on the tint.
class PrimaryButtonStyle final : public ButtonStyle {
public:
    explicit PrimaryButtonStyle(ThemeColor tintColor = ThemeColor::accent(), bool isCompact = false)
        : tint(tintColor), compact(isCompact) {}

    ThemeColor tint;
    bool compact = false;

    // The copy takes the tint and the compact switch with it, and the caller owns it.
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<PrimaryButtonStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kRadius = 9.0;
};
