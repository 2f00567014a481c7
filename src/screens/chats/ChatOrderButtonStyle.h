#pragma once

#include "theme/GhostButtonStyle.h"

// The order button of the dialog header: a compact ghost button in the accent holding the box
// symbol, the order number in monospaced type and, when the order is known, its status in muted
// type. The button's text is the number ("#…"); the status travels in the look.
class ChatOrderButtonStyle final : public ButtonStyle {
public:
    explicit ChatOrderButtonStyle(QString statusTitle = {}) : status(std::move(statusTitle)) {}

    QString status;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<ChatOrderButtonStyle>(*this); }
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kPadX = 9.0;
    static constexpr qreal kPadY = 5.0;
    static constexpr qreal kGap = 6.0;
    static constexpr qreal kSymbolSize = 12.0;
};
