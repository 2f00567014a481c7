/*
 * Measures and paints the send button with one shared label font and symbol size, so the label
 * drawn fits the size asked for.
 */
#include "screens/chats/ComposerSendButtonStyle.h"

#include "theme/Fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

QFont labelFont()
{
    return Fonts::text(ComposerSendButtonStyle::kFontSize, QFont::DemiBold);
}

} // namespace

QSize ComposerSendButtonStyle::sizeHint(const QString& text, const QString& icon) const
{
    const QFont font = labelFont();
    // An icon can raise the height but not lower it: 12 * 1.2 gives 14.4, which counts when the
    // font's line is shorter.
    const qreal height = std::max(QFontMetricsF(font).height(), icon.isEmpty() ? 0.0 : kSymbolSize * 1.2);
    return QSize(int(std::ceil(labelWidth(text, icon, font, kSymbolSize) + 2 * kPadX)),
                 int(std::ceil(height + 2 * kPadY)));
}

void ComposerSendButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonState& state,
                                    const QString& text, const QString& icon) const
{
    // The primary look draws the accent background and outline; the label is drawn here.
    const PrimaryButtonStyle primary(ThemeColor::accent(), false);
    // Empty strings keep the primary style from drawing a label of its own beneath this one.
    primary.paint(painter, rect, state, QString(), QString());
    paintLabel(painter, rect.adjusted(kPadX, 0, -kPadX, 0), text, icon, labelFont(), kSymbolSize, Qt::white);
}
