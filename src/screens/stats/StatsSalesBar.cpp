/*
 * Paints one lot's sales bar from two numbers fixed at construction; new sales need a new widget.
 * The fill is worked out from the current width at each paint, so it follows a resize.
 */
#include "screens/stats/StatsSalesBar.h"

#include "screens/stats/StatsFigures.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QPainter>

StatsSalesBar::StatsSalesBar(qint64 sold, qint64 maxSold, QWidget* parent)
    : QWidget(parent), m_sold(sold), m_maxSold(maxSold)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Colours are read from the palette while painting, so a repaint is enough to follow a theme
    // change.
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

qreal StatsSalesBar::fillWidth() const
{
    return StatsFigures::barWidth(width(), m_sold, m_maxSold);
}

void StatsSalesBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.fillPath(Shapes::capsule(track), Palette::fillStrong());
    painter.fillPath(Shapes::capsule(QRectF(track.left(), track.top(), fillWidth(), track.height())),
                     Palette::withOpacity(Palette::accountAccent(), 0.75));
}
