/*
 * Measures and paints a filter chip as a label followed by a count capsule. Both sizeHint() and
 * paint() take their measurements from the same fonts and countSize(), so these must change
 * together or the text will no longer fit the size asked for. The checked state decides the
 * colours, and hover or press matters only while the chip is unchecked.
 */
#include "screens/orders/OrdersFilterChipStyle.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont labelFont()
{
    return Fonts::text(11, QFont::DemiBold);
}

QFont countFont()
{
    return Fonts::rounded(9, QFont::Bold);
}

QSizeF countSize(const QString& count)
{
    const QFontMetricsF metrics(countFont());
    const qreal height = metrics.height() + 2 * OrdersFilterChipStyle::kCountPadY;
    // The capsule is never narrower than it is high, so a short count gets a round one. With a
    // text height of 11 the height is 13, and a count 2 wide gives max(13, 12) = 13.
    return QSizeF(std::max(height, metrics.horizontalAdvance(count) + 2 * OrdersFilterChipStyle::kCountPadX), height);
}

}  // namespace

QSize OrdersFilterChipStyle::sizeHint(const QString& text, const QString&) const
{
    const QFontMetricsF metrics(labelFont());
    const QSizeF capsule = countSize(QString::number(count));
    // For a label 50 wide and a capsule 16 wide this is 50 + 6 + 16 + 22 = 94.
    const qreal width = metrics.horizontalAdvance(text) + kCountGap + capsule.width() + 2 * kPadX;
    const qreal height = std::max(metrics.height(), capsule.height()) + 2 * kPadY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

ButtonStyle::Outline OrdersFilterChipStyle::focusOutline(const QRectF& rect) const
{
    return {rect, kRadius};
}

void OrdersFilterChipStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                                  const QString&) const
{
    const bool selected = state.on;
    const QColor tint = accent.color();
    QColor background = selected ? tint : Palette::panel();
    if (!selected && (state.hovered || state.pressed))
        background = Palette::fill();
    const QColor outline = selected ? tint : Palette::stroke();
    // The panel colour goes down first, so the hover fill lies on the same base as the chip at
    // rest.
    if (!selected && (state.hovered || state.pressed))
        Shapes::fillAndStroke(painter, rect, kRadius, Palette::panel(), QColor());
    Shapes::fillAndStroke(painter, rect, kRadius, background, outline);

    const QColor ink = selected ? QColor(Qt::white) : Palette::textMuted();
    const QString countText = QString::number(count);
    const QSizeF capsule = countSize(countText);
    const QFont label = labelFont();
    const QFontMetricsF metrics(label);
    const qreal labelWidth = metrics.horizontalAdvance(text);
    const qreal contentWidth = labelWidth + kCountGap + capsule.width();
    // Centres label and capsule together but never starts closer than kPadX. With content 72 wide,
    // a chip of 120 starts at 24, while a chip of 80 starts at 11 and not at 4.
    const qreal left = rect.left() + std::max<qreal>(kPadX, (rect.width() - contentWidth) / 2);

    painter.save();
    painter.setFont(label);
    painter.setPen(ink);
    // The extra unit of width leaves room for rounding, so the last letter is not clipped.
    painter.drawText(QRectF(left, rect.top(), labelWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    const QRectF capsuleRect(left + labelWidth + kCountGap, rect.center().y() - capsule.height() / 2, capsule.width(),
                             capsule.height());
    painter.fillPath(Shapes::capsule(capsuleRect),
                     selected ? Palette::withOpacity(QColor(Qt::white), 0.22) : Palette::fillStrong());
    painter.setFont(countFont());
    // The pen is still the label's ink, so label and count share one colour.
    painter.drawText(capsuleRect, Qt::AlignCenter | Qt::TextSingleLine, countText);
    painter.restore();
}
