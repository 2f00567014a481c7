/*
 * Paints a statistic card row by row in a single pass and animates a change of its value. The
 * setters store their field and ask for a repaint; setValue also keeps the outgoing text and
 * drives m_transition from 0 to 1, which paintEvent turns into offsets and opacities. The font
 * helpers and lineHeight serve both contentHeight and paintEvent, so the measured height fits the
 * painted rows only while both add up the same rows and gaps.
 */
#include "theme/StatCard.h"

#include "theme/Card.h"
#include "theme/Fonts.h"
#include "theme/Icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

QFont valueFont()
{
    return Fonts::text(22, QFont::Bold);
}

QFont titleFont()
{
    return Fonts::text(11.5);
}

QFont hintFont()
{
    return Fonts::text(10.5);
}

QFont trendFont()
{
    return Fonts::text(11, QFont::DemiBold);
}

// Ascent plus descent, without leading, rounded up to a whole point: 17.2 + 4.1 gives 22.
qreal lineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent() + metrics.descent());
}

} // namespace

StatCard::StatCard(const QString& title, const QString& value, std::optional<QString> hint, const QString& icon,
                   ThemeColor tint, std::optional<QString> trend, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(value), m_hint(std::move(hint)), m_icon(icon), m_tint(tint),
      m_trend(std::move(trend))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // paintEvent looks its colours up afresh, so a theme change needs no more than a repaint.
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void StatCard::setTitle(const QString& title)
{
    m_title = title;
    update();
}

// An equal value returns early, so it neither restarts the roll nor overwrites the outgoing text.
// A change in the middle of a roll makes the value that was still arriving the outgoing one.
void StatCard::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_previousValue = m_value;
    m_value = value;
    // A hidden card has no roll to show, so the new value is put in its final place at once.
    if (!isVisible()) {
        m_transition = 1.0;
        update();
        return;
    }
    if (m_animation == nullptr) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(280);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_transition = v.toReal();
            update();
        });
    }
    // start() does nothing on a running animation; stopping it first makes the roll begin again at
    // 0.
    m_animation->stop();
    m_animation->start();
}

void StatCard::setHint(std::optional<QString> hint)
{
    m_hint = std::move(hint);
    // The vertical size policy is Fixed, so the layout must ask for sizeHint again when the hint
    // row comes or goes.
    updateGeometry();
    update();
}

void StatCard::setTrend(std::optional<QString> trend)
{
    m_trend = std::move(trend);
    update();
}

void StatCard::setTint(ThemeColor tint)
{
    m_tint = tint;
    update();
}

// With line heights of 30, 15 and 14 for value, title and hint this is 26 + 10 + 30 + 10 + 15 =
// 91, or 115 with the hint; sizeHint then adds 28 of padding.
qreal StatCard::contentHeight() const
{
    qreal height = kIconCircle + kRowSpacing + lineHeight(valueFont()) + kRowSpacing + lineHeight(titleFont());
    if (m_hint)
        height += kRowSpacing + lineHeight(hintFont());
    return height;
}

QSize StatCard::sizeHint() const
{
    return QSize(200, int(std::ceil(contentHeight() + 2 * kPadding)));
}

QSize StatCard::minimumSizeHint() const
{
    return QSize(120, sizeHint().height());
}

void StatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Card::paint(painter, QRectF(rect()), kRadius, false);

    const QRectF content = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    qreal y = content.top();

    // Row 1: the symbol on its tinted circle, and the trend at the right.
    const QRectF circle(content.left(), y, kIconCircle, kIconCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tint.color(0.13));
    painter.drawEllipse(circle);
    Icons::paint(painter, circle, m_icon, m_tint.color(), 12);
    if (m_trend) {
        painter.setFont(trendFont());
        painter.setPen(Palette::green());  // a trend is always shown green, whatever its sign
        // At the minimum width of 120 the trend has 106 - 40 - 8 = 58 points.
        painter.drawText(QRectF(circle.right() + 8, y, content.right() - circle.right() - 8, kIconCircle),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, *m_trend);
    }
    y += kIconCircle + kRowSpacing;

    // Row 2: the value; while a new one arrives it rises into place over the fading old one.
    const qreal valueHeight = lineHeight(valueFont());
    const QRectF valueRect(content.left(), y, content.width(), valueHeight);
    painter.save();
    // Keeps the rolling texts out of the rows above and below, with 2 points to spare.
    painter.setClipRect(valueRect.adjusted(0, -2, 0, 2));
    painter.setFont(valueFont());
    const QFontMetricsF valueMetrics(valueFont());
    const auto drawValue = [&](const QString& text, qreal offset, qreal opacity) {
        painter.setOpacity(opacity);
        painter.setPen(Palette::text());
        painter.drawText(valueRect.translated(0, offset), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         valueMetrics.elidedText(text, Qt::ElideRight, valueRect.width() + 0.5));
    };
    if (m_transition < 1.0) {
        // For a value row 30 high the shift is 18: halfway, the old text stands 9 above its place
        // and the new one 9 below, each at half opacity.
        const qreal shift = valueHeight * 0.6;
        drawValue(m_previousValue, -shift * m_transition, 1.0 - m_transition);
        drawValue(m_value, shift * (1.0 - m_transition), m_transition);
    } else {
        drawValue(m_value, 0, 1.0);
    }
    // Drops the clip and the opacity drawValue set, which would otherwise carry over to the title
    // and hint.
    painter.restore();
    y += valueHeight + kRowSpacing;

    // Rows 3 and 4: title and hint.
    const auto drawLine = [&](const QString& text, const QFont& font, const QColor& color) {
        painter.setFont(font);
        painter.setPen(color);
        const qreal h = lineHeight(font);
        painter.drawText(QRectF(content.left(), y, content.width(), h),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(text, Qt::ElideRight, content.width() + 0.5));
        y += h + kRowSpacing;
    };
    drawLine(m_title, titleFont(), Palette::textSecondary());
    if (m_hint)
        drawLine(*m_hint, hintFont(), Palette::textMuted());
}
