/*
 * Lays out and paints a button's text and icon through ButtonStyle, measuring and drawing with the
 * same font and size.
 */
#include "theme/ButtonLabel.h"

#include "theme/ButtonStyle.h"
#include "theme/Fonts.h"

#include <QColor>
#include <QRectF>

QFont ButtonLabel::font() const
{
    return Fonts::text(size, weight);
}

QSize ButtonLabel::sizeHint(const QString& text, const QString& icon) const
{
    return ButtonStyle::paddedLabelSize(text, icon, font(), size, inset);
}

void ButtonLabel::paint(QPainter& painter, const QRectF& rect, const QString& text, const QString& icon,
                        const QColor& color) const
{
    // The inset comes off left and right only: 12 in a 100-wide rect leaves 76.
    ButtonStyle::paintLabel(painter, rect.adjusted(inset.width(), 0, -inset.width(), 0), text, icon, font(), size,
                            color);
}
