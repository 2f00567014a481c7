/*
 * Covers its siblings with the background colour at the strength set by setCover(), letting mouse
 * events through to the screen below.
 */
#include "app/ScreenVeil.h"

#include "theme/Palette.h"

#include <QPainter>

ScreenVeil::ScreenVeil(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("screenVeil"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ScreenVeil::setCover(qreal cover)
{
    m_cover = qBound(0.0, cover, 1.0);
    setVisible(m_cover > 0);
    if (isVisible()) {
        // A screen made after the veil stacks above it, so the veil has to go back on top.
        raise();
        update();
    }
}

void ScreenVeil::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor veil = Palette::bg();
    veil.setAlphaF(float(m_cover * veil.alphaF()));
    painter.fillRect(rect(), veil);
}
