#pragma once

#include "theme/ButtonStyle.h"
#include "theme/ThemeColor.h"

#include <QFont>
#include <QSizeF>

// One segment of a segmented choice: the chosen one raised in the track, the others only their label.
class SegmentStyle final : public ButtonStyle {
public:
    // What one segmented choice draws differently from another; the defaults are the plain one.
    struct Options {
        qreal fontSize = 11;
        // The others read in medium; sizes are measured at this weight, so choosing never crowds a label.
        QFont::Weight chosenWeight = QFont::Medium;
        QSizeF padding{10, 4};  // around a label
        int gap = 2;            // from the track's edge to the segments, and between them
        qreal inset = 1;        // from a segment's bounds to its drawn shape
        // The chosen segment casts a soft shadow and, in the light appearance, takes the panel colour.
        bool lifted = false;
    };

    SegmentStyle() = default;
    explicit SegmentStyle(const Options& segmentOptions) : options(segmentOptions) {}

    Options options;

    std::unique_ptr<ButtonStyle> clone() const override { return std::make_unique<SegmentStyle>(*this); }
    Outline focusOutline(const QRectF& rect) const override;
    QSize sizeHint(const QString& text, const QString& icon) const override;
    void paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
               const QString& icon) const override;

    static constexpr qreal kRadius = 6.0;
    static constexpr qreal kTrackRadius = kRadius + 2;
};
