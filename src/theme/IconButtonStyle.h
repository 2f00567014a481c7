/*
 * Holds the settings and measurements of a symbol-only button look, whose size stays the same for
 * any text or symbol.
 */
#pragma once

#include "theme/ButtonStyle.h"
#include "theme/ThemeColor.h"

// A square button that shows only a symbol; `active` marks a pressed-in tool.
class IconButtonStyle final : public ButtonStyle {
public:
    explicit IconButtonStyle(bool isActive = false, ThemeColor tintColor = Palette::Role::textSecondary)
        : active(isActive), tint(tintColor) {}

    // While set, the strong fill shows regardless of hovering, and the symbol takes the text
    // colour instead of `tint`.
    bool active = false;
    ThemeColor tint;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<IconButtonStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    // A whole number, because sizeHint() truncates it to int while painting uses it as it stands.
    static constexpr qreal kSide = 30.0;
    static constexpr qreal kRadius = 8.0;
    static constexpr qreal kSymbolSize = 13.0;
};
