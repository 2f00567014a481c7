/*
 * Draws a capsule label, both as a widget and straight into another view's painter. The static
 * sizing, colour and paint functions hold the whole look, and the widget merely feeds them its
 * stored text, tint and fill flag. The tint is kept as a ThemeColor and turned into a QColor at
 * each paint, so a palette change needs a repaint and no stored colour has to be refreshed.
 */
#include "theme/Badge.h"

#include "theme/Fonts.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kInsetX = 7.0;
constexpr qreal kInsetY = 3.0;

QFont badgeFont()
{
    return Fonts::text(10.5, QFont::DemiBold);
}

} // namespace

Badge::Badge(const QString& text, ThemeColor tint, bool filled, QWidget* parent)
    : QWidget(parent), m_text(text), m_tint(tint), m_filled(filled)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void Badge::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    // The text decides the width, so the layout must ask for the size again; tint and fill change
    // colours alone and need just a repaint.
    updateGeometry();
    update();
}

void Badge::setTint(ThemeColor tint)
{
    m_tint = tint;
    update();
}

void Badge::setFilled(bool filled)
{
    m_filled = filled;
    update();
}

QSize Badge::sizeHint() const
{
    const QSizeF size = sizeFor(m_text);
    // Rounded up so the capsule is not cut off: a width of 30.2 asks for 31.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSizeF Badge::sizeFor(const QString& text)
{
    const QFontMetricsF metrics(badgeFont());
    const qreal height = metrics.ascent() + metrics.descent() + 2 * kInsetY;
    // Never narrower than tall, so a one-digit badge is a circle rather than a sliver.
    return QSizeF(std::max(height, metrics.horizontalAdvance(text) + 2 * kInsetX), height);
}

QColor Badge::textColor(const QColor& tint, bool filled)
{
    return filled ? QColor(Qt::white) : tint;
}

QColor Badge::backgroundColor(const QColor& tint, bool filled)
{
    return Palette::withOpacity(tint, filled ? 0.9 : 0.12);
}

QColor Badge::outlineColor(const QColor& tint, bool filled)
{
    return filled ? QColor() : Palette::withOpacity(tint, 0.18);
}

void Badge::paint(QPainter& painter, const QPointF& topLeft, const QString& text, const QColor& tint, bool filled)
{
    const QRectF rect(topLeft, sizeFor(text));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::capsule(rect), backgroundColor(tint, filled));
    const QColor outline = outlineColor(tint, filled);
    // The filled look returns an invalid colour here, which skips the stroke.
    if (outline.isValid()) {
        painter.setPen(QPen(outline, 1.0));
        // Half a pixel in on each side keeps the 1-wide pen, centred on its path, inside the rect.
        painter.drawPath(Shapes::capsule(rect.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    painter.setFont(badgeFont());
    painter.setPen(textColor(tint, filled));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF size = sizeFor(m_text);
    paint(painter, QPointF(0, (height() - size.height()) / 2.0), m_text, m_tint.color(), m_filled);
}
