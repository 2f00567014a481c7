#include "screens/orders/OrderDetailFooter.h"

#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QHBoxLayout>
#include <QPainter>

OrderDetailFooter::OrderDetailFooter(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("orderFooter"));
    m_row->setContentsMargins(kInset, kInset, kInset, kInset);
    m_row->setSpacing(8);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void OrderDetailFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside the sheet's 1-point outline: the band is the bottom of the frame's rounded shape, so it
    // takes the frame's corners and leaves its outline visible.
    const QRectF band = QRectF(rect()).adjusted(1, 0, -1, -1);
    QPainterPath shape = Shapes::roundedRect(band.adjusted(0, -2 * kSheetRadius, 0, 0), kSheetRadius - 1);
    QPainterPath clip;
    clip.addRect(band);
    painter.fillPath(shape.intersected(clip), Palette::bgSoft());
}
