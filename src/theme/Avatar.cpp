/*
 * Draws a round avatar either as a widget or straight onto another painter. The widget keeps the
 * initials, colour, diameter and online flag, and its setters store a value and schedule a
 * repaint. paintEvent() passes that state to the static paint(), so both uses look the same.
 */
#include "theme/Avatar.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

Avatar::Avatar(const QString& initials, const QColor& color, qreal size, bool online, QWidget* parent)
    : QWidget(parent), m_initials(initials), m_color(color), m_size(size), m_online(online)
{
    setFixedSize(sizeHint());
    // Theme colours are fetched during painting, so a repaint is enough to follow a palette
    // change. qOverload<>() picks the update() that takes no arguments.
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void Avatar::setInitials(const QString& initials)
{
    m_initials = initials;
    update();
}

void Avatar::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void Avatar::setDiameter(qreal size)
{
    m_size = size;
    // The widget's size is fixed, so a new diameter must be applied here as well as repainted.
    setFixedSize(sizeHint());
    update();
}

void Avatar::setOnline(bool online)
{
    m_online = online;
    update();
}

QSize Avatar::sizeHint() const
{
    // Rounded up so that a fractional diameter is not cut off: 32.5 gives a 33-pixel side.
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void Avatar::paint(QPainter& painter, const QRectF& rect, const QString& initials, const QColor& color, bool online)
{
    const qreal size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.0, Palette::withOpacity(color, 0.95));
    gradient.setColorAt(1.0, Palette::withOpacity(color, 0.55));
    painter.setPen(QPen(Palette::strokeHi(), 1.0));
    painter.setBrush(gradient);
    // Half a pixel of inset keeps the one-pixel outline inside the rectangle, as a stroke is
    // centred on its path.
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));

    if (!initials.isEmpty()) {
        painter.setFont(Fonts::rounded(0.34 * size, QFont::DemiBold));
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, initials);
    }

    if (online) {
        // Everything scales with the width: at 32 the dot is 8.32 across and the initials are set
        // at 10.88.
        const qreal dot = 0.26 * size;
        const QRectF dotRect(rect.right() - dot, rect.bottom() - dot, dot, dot);
        // The ring in the window colour separates the dot from the avatar under it.
        painter.setPen(QPen(Palette::bg(), 2.0));
        painter.setBrush(Palette::green());
        painter.drawEllipse(dotRect);
    }
    painter.restore();
}

void Avatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal side = std::min<qreal>(m_size, std::min(width(), height()));
    paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), m_initials, m_color, m_online);
}
