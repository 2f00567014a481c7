/*
 * Measures and draws a one-line button label: symbol, number, then status, from left to right.
 * sizeHint() and paint() step through the same paddings, gaps and fonts. A change to one needs the
 * same change in the other, or the label no longer fits the size asked for.
 */
#include "screens/chats/ChatOrderButtonStyle.h"

#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont numberFont()
{
    return Fonts::mono(10.5, QFont::DemiBold);
}

QFont statusFont()
{
    return Fonts::text(9.5, QFont::Medium);
}

} // namespace

QSize ChatOrderButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    qreal width = 2 * kPadX;
    // With kSymbolSize 12 the symbol takes 14.4 px plus the 6 px gap, the same step paint() makes.
    if (!icon.isEmpty())
        width += kSymbolSize * 1.2 + kGap;
    width += QFontMetricsF(numberFont()).horizontalAdvance(text);
    if (!status.isEmpty())
        width += kGap + QFontMetricsF(statusFont()).horizontalAdvance(status);
    // The status font counts even when there is no status, so buttons with and without one are
    // equally high.
    const qreal height = std::max({QFontMetricsF(numberFont()).height(), QFontMetricsF(statusFont()).height(),
                                   kSymbolSize * 1.2}) + 2 * kPadY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void ChatOrderButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state, const QString& text,
                                 const QString& icon) const
{
    // The ghost look draws the background and outline; the three-part label is drawn here.
    const GhostButtonStyle ghost(ThemeColor::accent(), true);
    ghost.paint(painter, rect, state, QString(), QString());

    const QColor tint = Palette::accountAccent();
    qreal x = rect.left() + kPadX;
    if (!icon.isEmpty()) {
        const qreal side = kSymbolSize * 1.2;
        Icons::paint(painter, QRectF(x, rect.center().y() - side / 2.0, side, side), icon, tint, kSymbolSize);
        x += side + kGap;
    }
    painter.save();
    painter.setFont(numberFont());
    painter.setPen(tint);
    const qreal numberWidth = QFontMetricsF(numberFont()).horizontalAdvance(text);
    // The spare pixel widens only the text's box; x moves on by the bare width, as in sizeHint().
    painter.drawText(QRectF(x, rect.top(), numberWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += numberWidth + kGap;
    if (!status.isEmpty()) {
        painter.setFont(statusFont());
        painter.setPen(Palette::textMuted());
        // The status may run into the right padding before it meets the edge.
        painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         status);
    }
    painter.restore();
}
