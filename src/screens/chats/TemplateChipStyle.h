#pragma once

#include "theme/ButtonStyle.h"

// A reply template chip: its shortcut key in a small monospaced box, then its title, on a faint
// capsule with a thin outline. The button's text is the title; the key label travels in the look.
class TemplateChipStyle final : public ButtonStyle {
public:
    explicit TemplateChipStyle(QString keyLabel = {}) : key(std::move(keyLabel)) {}

    QString key;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<TemplateChipStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kPadX = 5.0;
    static constexpr qreal kPadRight = 11.0;
    static constexpr qreal kPadY = 4.0;
    static constexpr qreal kGap = 6.0;
    static constexpr qreal kKeyPadX = 4.0;
    static constexpr qreal kKeyPadY = 1.5;
    static constexpr qreal kKeyRadius = 4.0;
};
