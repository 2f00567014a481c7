/*
 * Measures and paints a toggle whose track sits at the right end of its rectangle, with the label
 * in the space to the left. One progress value from 0 to 1 drives both the track's colour and the
 * knob's position, so they move together.
 */
#include "theme/PillToggleStyle.h"

#include "theme/Fonts.h"
#include "theme/Shapes.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont labelFont()
{
    return Fonts::text(12, QFont::Medium);
}

QColor mix(const QColor& from, const QColor& to, qreal t)
{
    const auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    // Alpha is blended as well, because the dark strokeHi is translucent (0x1F of 255, about 0.12)
    // and the track would otherwise jump in opacity.
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

QSize PillToggleStyle::sizeHint(const QString& text, const QString&) const
{
    const QFontMetricsF metrics(labelFont());
    // The gap counts only with a label: a text 60 wide asks for 60 + 7 + 32 = 99, an empty one for
    // 32.
    const qreal label = text.isEmpty() ? 0.0 : metrics.horizontalAdvance(text) + kSpacing;
    return QSize(int(std::ceil(label + kTrackWidth)), int(std::ceil(std::max(kTrackHeight, metrics.height()))));
}

ButtonStyle::Outline PillToggleStyle::focusOutline(const QRectF& rect) const
{
    // Only the track is outlined, not the label; this rectangle must stay the same as the track in
    // paint().
    return {QRectF(rect.right() - kTrackWidth, rect.center().y() - kTrackHeight / 2.0, kTrackWidth, kTrackHeight),
            kTrackHeight / 2.0};
}

void PillToggleStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                            const QString&) const
{
    // Clamped so that a progress value outside the range cannot push the knob off the track.
    const qreal t = std::clamp(state.onProgress, 0.0, 1.0);
    const QRectF track(rect.right() - kTrackWidth, rect.center().y() - kTrackHeight / 2.0, kTrackWidth, kTrackHeight);

    if (!text.isEmpty()) {
        painter.save();
        painter.setFont(labelFont());
        // The text colour switches at once with the state, while the track and knob follow the
        // progress.
        painter.setPen(state.on ? Palette::text() : Palette::textSecondary());
        const QRectF textRect(rect.left(), rect.top(), track.left() - kSpacing - rect.left(), rect.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(labelFont()).elidedText(text, Qt::ElideRight, textRect.width() + 0.5));
        painter.restore();
    }

    QColor trackColor = mix(Palette::strokeHi(), tint.color(0.9), t);
    if (state.pressed)
        trackColor = trackColor.darker(106);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::capsule(track), trackColor);

    // This is 32 - 2 * 2 - 14 = 14, so the knob's left edge runs from 2 to 16 within the track and
    // keeps a gap of 2 at either end.
    const qreal travel = kTrackWidth - 2 * kKnobInset - kKnob;
    const QRectF knob(track.left() + kKnobInset + travel * t, track.center().y() - kKnob / 2.0, kKnob, kKnob);
    QPainterPath knobPath;
    knobPath.addEllipse(knob);
    // The shadow goes down first, so that the white knob covers its middle.
    Shapes::paintSoftShadow(painter, knobPath, QColor(0, 0, 0, 64), 1.5, QPointF(0, 0.5));
    painter.fillPath(knobPath, Qt::white);
    painter.restore();
}
