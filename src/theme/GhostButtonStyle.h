#pragma once

#include "theme/ButtonLabel.h"
#include "theme/ButtonStyle.h"
#include "theme/ThemeColor.h"

// The quiet secondary button: label in the tint on a faint fill with a thin outline.
class GhostButtonStyle final : public ButtonStyle {
public:
    explicit GhostButtonStyle(ThemeColor tintColor = ThemeColor::accent(), bool isCompact = false)
        : tint(tintColor), compact(isCompact) {}

    ThemeColor tint;
    bool compact = false;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<GhostButtonStyle>(*this); }
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    // The ghost's label and its faint fill, which a look that marks a choice on a ghost reuses.
    static ButtonLabel label(bool compact);
    static QColor background(const ButtonState& state);

    static constexpr qreal kRadius = 8.0;
};
