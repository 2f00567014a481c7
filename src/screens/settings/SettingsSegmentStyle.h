#pragma once

#include "theme/ButtonStyle.h"

// One choice of a segmented picker: the chosen one is a raised panel in the track, the others
// only their label.
class SettingsSegmentStyle final : public ButtonStyle {
public:
    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<SettingsSegmentStyle>(*this); }
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;
};
