/*
 * Measures and paints a button label made of an optional icon followed by optional text.
 * paddedLabelSize() and paintLabel() both take the width from labelWidth(), so a button sized by
 * the first has room for what the second draws, given the same font and icon size.
 */
#include "theme/ButtonStyle.h"

#include "theme/Icons.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

QSize ButtonStyle::paddedLabelSize(const QString& text, const QString& icon, const QFont& font, qreal iconSize,
                                   const QSizeF& inset)
{
    // The icon's box is 1.2 times its nominal size, here and in the other two methods; the taller
    // of icon and text sets the height.
    const qreal lineHeight = std::max(QFontMetricsF(font).height(), icon.isEmpty() ? 0.0 : iconSize * 1.2);
    // The inset is applied on both sides, so an inset width of 10 adds 20.
    return QSize(int(std::ceil(labelWidth(text, icon, font, iconSize) + 2 * inset.width())),
                 int(std::ceil(lineHeight + 2 * inset.height())));
}

qreal ButtonStyle::labelWidth(const QString& text, const QString& icon, const QFont& font, qreal iconSize)
{
    qreal width = 0;
    if (!icon.isEmpty())
        width += iconSize * 1.2;
    if (!text.isEmpty()) {
        // The gap counts only when icon and text are both present.
        if (!icon.isEmpty())
            width += kIconTextSpacing;
        width += QFontMetricsF(font).horizontalAdvance(text);
    }
    return std::ceil(width);
}

void ButtonStyle::paintLabel(QPainter& painter, const QRectF& rect, const QString& text, const QString& icon,
                             const QFont& font, qreal iconSize, const QColor& color)
{
    const qreal width = labelWidth(text, icon, font, iconSize);
    // A label wider than the rectangle starts at its left edge, leaving the text to be shortened
    // on the right.
    qreal x = rect.left() + std::max<qreal>(0.0, (rect.width() - width) / 2.0);
    if (!icon.isEmpty()) {
        const qreal side = iconSize * 1.2;
        Icons::paint(painter, QRectF(x, rect.center().y() - side / 2.0, side, side), icon, color, iconSize);
        x += side + kIconTextSpacing;
    }
    if (!text.isEmpty()) {
        painter.save();
        painter.setFont(font);
        painter.setPen(color);
        const QRectF textRect(x, rect.top(), rect.right() - x, rect.height());
        // The extra half pixel keeps fractional widths from eliding text that just fits.
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, textRect.width() + 0.5);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        painter.restore();
    }
}
