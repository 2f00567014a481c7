/*
 * Fills a one-pixel line in the palette's stroke colour, either as a widget that takes its place
 * in a layout or directly into another widget's painter.
 */
#include "theme/DividerLine.h"

#include "theme/Palette.h"

#include <QPainter>

DividerLine::DividerLine(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    // Only the thickness is fixed; along its length the line expands with the layout.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void DividerLine::paint(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.fillRect(QRectF(left, y, right - left, 1.0), Palette::stroke());
}

void DividerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::stroke());
}
