/*
 * Sizes and paints a rounded bubble inside a wider transparent margin that leaves room for its
 * shadow. sizeHint() adds that margin around the measured content and bubbleRect() takes it off
 * again, so the two must use the same shadowMargins(). Painting then places the icon and text with
 * the same insets that the size was computed from. When the widget gets less width than it asked
 * for, the text is elided.
 */
#include "theme/ToastView.h"

#include "theme/Fonts.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kInsetX = 14.0;
constexpr qreal kInsetY = 10.0;
constexpr qreal kSpacing = 8.0;
constexpr qreal kIconSize = 13.0;
constexpr qreal kShadowBlur = 18.0;
constexpr qreal kShadowDrop = 8.0;

QFont toastFont()
{
    return Fonts::text(12.5, QFont::Medium);
}

} // namespace

ToastView::ToastView(QWidget* parent) : QWidget(parent), m_tint(Palette::Role::green)
{
    // The widget covers more than the visible bubble, and clicks anywhere on it should reach what
    // lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("toast"));
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void ToastView::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ToastView::setIcon(const QString& icon)
{
    m_icon = icon;
    // A repaint is enough: sizeHint() reserves the icon's space whatever the icon is.
    update();
}

void ToastView::setTint(ThemeColor tint)
{
    m_tint = tint;
    update();
}

void ToastView::setOpacity(qreal opacity)
{
    // Values outside the range are pulled to its ends, so a fade that overshoots does no harm.
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

QMargins ToastView::shadowMargins()
{
    // The blurred shadow reaches about one and a half times its blur beyond the bubble.
    const int side = int(kShadowBlur * 1.5);
    // 18 * 1.5 gives 27 on three sides; the bottom gets 27 + 8 = 35 because the shadow is shifted
    // down.
    return QMargins(side, side, side, side + int(kShadowDrop));
}

QSize ToastView::sizeHint() const
{
    const QFontMetricsF metrics(toastFont());
    const qreal iconSide = kIconSize * 1.2;
    // A text 100 wide needs 28 + 15.6 + 8 + 100 = 151.6. That is rounded up to 152, as rounding
    // down could elide the text, and the margins make it 206.
    const qreal width = 2 * kInsetX + iconSide + kSpacing + metrics.horizontalAdvance(m_text);
    const qreal height = 2 * kInsetY + std::max(metrics.height(), iconSide);
    const QMargins m = shadowMargins();
    return QSize(int(std::ceil(width)) + m.left() + m.right(), int(std::ceil(height)) + m.top() + m.bottom());
}

QRectF ToastView::bubbleRect() const
{
    return QRectF(rect().marginsRemoved(shadowMargins()));
}

void ToastView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(m_opacity);

    const QRectF bubble = bubbleRect();
    // Drawn first so that the panel covers the shadow's inner part.
    Shapes::paintSoftShadow(painter, Shapes::roundedRect(bubble, kRadius), QColor(0, 0, 0, 102), kShadowBlur,
                            QPointF(0, kShadowDrop));
    Shapes::fillAndStroke(painter, bubble, kRadius, Palette::panelHi(), Palette::strokeHi());

    const QRectF content = bubble.adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
    const qreal iconSide = kIconSize * 1.2;
    Icons::paint(painter, QRectF(content.left(), content.center().y() - iconSide / 2.0, iconSide, iconSide), m_icon,
                 m_tint.color(), kIconSize);
    painter.setFont(toastFont());
    painter.setPen(Palette::text());
    const QRectF textRect(content.left() + iconSide + kSpacing, content.top(),
                          content.width() - iconSide - kSpacing, content.height());
    // The extra half pixel keeps a text that just fits from being cut by a rounding difference.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(toastFont()).elidedText(m_text, Qt::ElideRight, textRect.width() + 0.5));
}
