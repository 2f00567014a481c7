#pragma once

#include "theme/ButtonStyle.h"

// The statistics period buttons: compact ghost buttons whose chosen one reads in the main text
// colour inside a thin accent ring, the others muted and without an outline.
class StatsPeriodButtonStyle final : public ButtonStyle {
public:
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<StatsPeriodButtonStyle>(*this); }
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;
};
