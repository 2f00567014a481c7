#pragma once

#include "theme/ButtonStyle.h"

// A filter pill of the dialog list: the chosen one is a capsule in the strong fill with its label in
// the main text colour; the others are bare muted labels.
class ChatFilterPillStyle final : public ButtonStyle {
public:
    explicit ChatFilterPillStyle(bool isSelected = false) : selected(isSelected) {}

    bool selected = false;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<ChatFilterPillStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kPadX = 10.0;
    static constexpr qreal kPadY = 5.0;
};
