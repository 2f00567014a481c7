/*
 * Draws a rounded panel behind the content laid out in it. Padding is held in the widget's
 * contents margins, so the layout does the insetting, while radius and highlight are read at each
 * paint event and passed to the static paint() that other painters can call too.
 */
#include "theme/Card.h"

#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>
#include <QVBoxLayout>

Card::Card(qreal padding, qreal radius, bool highlighted, QWidget* parent)
    : QWidget(parent), m_padding(padding), m_radius(radius), m_highlighted(highlighted)
{
    const int p = qRound(padding);
    setContentsMargins(p, p, p, p);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void Card::setPadding(qreal padding)
{
    // The exact value is kept for padding(), but margins are whole pixels: 12.5 is stored as 12.5
    // and insets by 13.
    m_padding = padding;
    const int p = qRound(padding);
    setContentsMargins(p, p, p, p);
}

void Card::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void Card::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void Card::paint(QPainter& painter, const QRectF& rect, qreal radius, bool highlighted)
{
    Shapes::fillAndStroke(painter, rect, radius, highlighted ? Palette::panelHi() : Palette::panel(),
                          Palette::stroke());
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_radius, m_highlighted);
}

// The card starts without a parent, so the caller has to place it in a layout or own it.
Card* card(QWidget* content, qreal padding, qreal radius, bool highlighted)
{
    auto* frame = new Card(padding, radius, highlighted);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);  // the card's own margins are the padding
    layout->addWidget(content);
    return frame;
}
