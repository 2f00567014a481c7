/*
 * Shows an order status as a tinted capsule, either as a widget or straight onto a caller's
 * painter. The static sizeFor() is the shared source of geometry: the size hint, the cutting of
 * long titles and the painting start from it. The widget fixes its title at construction but looks
 * up its colour at each paint, so a palette change needs only a repaint.
 */
#include "theme/OrderStatusBadge.h"

#include "model/AppState.h"
#include "theme/Fonts.h"
#include "theme/OrderStatusTint.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

struct Look {
    qreal fontSize;
    qreal insetX;
    qreal insetY;
    qreal opacity;
};

Look lookFor(OrderStatusBadge::Size size)
{
    return size == OrderStatusBadge::Size::Small ? Look{9.5, 6, 2.5, 0.12} : Look{10, 7, 3, 0.14};
}

QFont fontFor(OrderStatusBadge::Size size)
{
    return Fonts::text(lookFor(size).fontSize, QFont::DemiBold);
}

QString titleOf(const QString& status)
{
    // Only the status is filled in, so the wording comes from the order's own statusTitle().
    Order order;
    order.status = status;
    return order.statusTitle();
}

}  // namespace

OrderStatusBadge::OrderStatusBadge(const QString& status, Size size, QWidget* parent)
    : QWidget(parent), m_status(status), m_title(titleOf(status)), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Статус: ") + m_title);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QSize OrderStatusBadge::sizeHint() const
{
    const QSizeF size = sizeFor(m_title, m_size);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSizeF OrderStatusBadge::sizeFor(const QString& title, Size size)
{
    const Look look = lookFor(size);
    const QFontMetricsF metrics(fontFor(size));
    const qreal height = metrics.ascent() + metrics.descent() + 2 * look.insetY;
    // The width never drops below the height, so a very short title gives a circle: in the large
    // size a text height of 12 makes 12 + 2 * 3 = 18, and a title 2 wide would need only 16.
    return QSizeF(std::max(height, metrics.horizontalAdvance(title) + 2 * look.insetX), height);
}

QString OrderStatusBadge::fitted(const QString& title, Size size, qreal width)
{
    if (sizeFor(title, size).width() <= width)
        return title;
    const QFontMetricsF metrics(fontFor(size));
    // At width 80 the small size leaves 80 - 2 * 6 = 68 for the text; a width smaller than the
    // insets counts as 0.
    return metrics.elidedText(title, Qt::ElideRight, std::max<qreal>(0, width - 2 * lookFor(size).insetX));
}

void OrderStatusBadge::paint(QPainter& painter, const QPointF& topLeft, const QString& title, const QColor& tint,
                             Size size)
{
    const QRectF rect(topLeft, sizeFor(title, size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::capsule(rect), Palette::withOpacity(tint, lookFor(size).opacity));
    painter.setFont(fontFor(size));
    painter.setPen(tint);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, title);
    painter.restore();
}

void OrderStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF size = sizeFor(m_title, m_size);
    // In a widget taller than the badge the capsule is centred vertically but stays at the left
    // edge.
    paint(painter, QPointF(0, (height() - size.height()) / 2.0), m_title, Palette::color(statusTint(m_status)), m_size);
}
