/*
 * Shows either a named symbol or, when the name is empty, a filled dot, both in a tint read at
 * paint time so that a palette change needs only a repaint. The empty name decides the size hint
 * as well as the drawing.
 */
#include "theme/SymbolView.h"

#include "theme/Icons.h"

#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString& symbol, qreal size, ThemeColor tint, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_tint(tint)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    // Switching between a symbol and the dot changes the side length, so the layout must ask
    // again.
    updateGeometry();
    update();
}

void SymbolView::setTint(ThemeColor tint)
{
    m_tint = tint;
    update();
}

// A symbol of size 11 gives 13.75, rounded up to 14, while a dot of size 11 stays at 11.
QSize SymbolView::sizeHint() const
{
    // A symbol's glyph needs a little more room than its point size.
    const int side = int(std::ceil(m_symbol.isEmpty() ? m_size : m_size * 1.25));
    return QSize(side, side);
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (m_symbol.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tint.color());
        // Centred at its own diameter, so the dot does not grow if the widget is given more room.
        painter.drawEllipse(QRectF(area.center().x() - m_size / 2, area.center().y() - m_size / 2, m_size, m_size));
        return;
    }
    Icons::paint(painter, area, m_symbol, m_tint.color(), m_size);
}
