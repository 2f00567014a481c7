/*
 * Declares the toggle's style: a tint that can be replaced after construction, and the fixed
 * measurements that the size hint, the focus outline and the painting share.
 */
#pragma once

#include "theme/ButtonStyle.h"
#include "theme/ThemeColor.h"

// An on/off toggle: its label, then a capsule track with a sliding white knob.
class PillToggleStyle final : public ButtonStyle {
public:
    explicit PillToggleStyle(ThemeColor tintColor = ThemeColor::accent()) : tint(tintColor) {}

    ThemeColor tint;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<PillToggleStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;
    bool isToggle() const override { return true; }

    // The knob and its two insets fill the track's height exactly, 14 + 2 * 2 = 18. Change these
    // values together, or the gap around the knob becomes uneven.
    static constexpr qreal kTrackWidth = 32.0;
    static constexpr qreal kTrackHeight = 18.0;
    static constexpr qreal kKnob = 14.0;
    static constexpr qreal kKnobInset = 2.0;
    static constexpr qreal kSpacing = 7.0;
};
