/*
 * Paints a captioned value entirely by hand, without child widgets or a layout. The constructor
 * keeps the three strings and joins caption and value into the accessible name, since painted text
 * is not exposed to screen readers. sizeHint() and paintEvent() take their fonts from the same two
 * helpers and use the same padding and gap, so a change to one must be matched in the other.
 */
#include "screens/orders/OrderDetailCell.h"

#include "theme/Card.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kIconSize = 9;
constexpr qreal kLineGap = 5;

QFont captionFont()
{
    return Fonts::text(9.5);
}

QFont valueFont(qreal size)
{
    return Fonts::text(size, QFont::DemiBold);
}

}  // namespace

OrderDetailCell::OrderDetailCell(const QString& caption, const QString& icon, const QString& value, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_icon(icon), m_value(value)
{
    setAccessibleName(caption + QStringLiteral(": ") + value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QSize OrderDetailCell::sizeHint() const
{
    // Measured with the value at its full size, so shrinking a long value never changes the cell's
    // height. Rounding up keeps a fractional line height from being cut.
    const qreal height =
        QFontMetricsF(captionFont()).height() + kLineGap + QFontMetricsF(valueFont(kValueSize)).height() + 2 * kPadding;
    return QSize(120, int(std::ceil(height)));
}

QSize OrderDetailCell::minimumSizeHint() const
{
    return QSize(60, sizeHint().height());
}

void OrderDetailCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Card::paint(painter, QRectF(rect()), kRadius, false);

    const QRectF inner = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFontMetricsF captionMetrics(captionFont());
    const qreal captionHeight = captionMetrics.height();
    const QRectF icon(inner.left(), inner.top(), kIconSize * 1.3, captionHeight);
    Icons::paint(painter, icon, m_icon, Palette::textMuted(), kIconSize);
    painter.setFont(captionFont());
    painter.setPen(Palette::textMuted());
    // The caption starts 15.7 right of the inner edge: an icon box of 9 * 1.3 = 11.7 plus a gap of
    // 4. The lower bound of 0 prevents a negative width in a very narrow cell.
    const QRectF captionRect(icon.right() + 4, inner.top(), std::max<qreal>(0, inner.right() - icon.right() - 4),
                             captionHeight);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     captionMetrics.elidedText(m_caption, Qt::ElideRight, captionRect.width()));

    // Shrink until the value fits, but not below the smallest size; cut what still does not fit.
    qreal size = kValueSize;
    QFont font = valueFont(size);
    // Goes from 12.5 down to 12.5 * 0.8 = 10 in steps of 0.25, about ten rounds at most. The
    // std::max stops the last step at the limit, which also ends the loop.
    while (QFontMetricsF(font).horizontalAdvance(m_value) > inner.width() && size > kValueSize * kMinimumScale) {
        size = std::max(kValueSize * kMinimumScale, size - 0.25);
        font = valueFont(size);
    }
    const QRectF valueRect(inner.left(), inner.top() + captionHeight + kLineGap, inner.width(),
                           inner.bottom() - inner.top() - captionHeight - kLineGap);
    painter.setFont(font);
    painter.setPen(Palette::text());
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(m_value, Qt::ElideRight, valueRect.width()));
}
