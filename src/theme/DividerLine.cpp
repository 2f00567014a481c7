/*
 * Paints a one-pixel line as a filled rectangle in the palette's stroke colour, both as a widget
 * that repaints when the palette changes and through a static call for painted rows.
 */
#include "theme/DividerLine.h"

#include "theme/Palette.h"

#include <QPainter>

DividerLine::DividerLine(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void DividerLine::paint(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.fillRect(QRectF(left, y, right - left, 1.0), Palette::stroke());
}

void DividerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, 0, width(), 0);
}
