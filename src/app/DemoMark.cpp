/*
 * Draws a badge as a keyboard-reachable button. The text set in the constructor determines the
 * size, and painting measures the same text again to centre the badge, leaving a margin for the
 * focus ring, which follows the widget's full edge.
 */
#include "app/DemoMark.h"

#include "theme/Badge.h"
#include "theme/FocusRing.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

namespace {

// Margin on each side of the badge, in logical pixels.
constexpr qreal kFocusRoom = 2.0;

}

DemoMark::DemoMark(QWidget* parent) : KeyboardButton(parent)
{
    setObjectName(QStringLiteral("demoMark"));
    // Must come before setFixedSize(), because sizeHint() measures this text.
    setText(label());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(
        QStringLiteral("Демо-режим: показаны демо-данные, на FunPay ничего не уходит. Подключение — в настройках"));
    setAccessibleName(QStringLiteral("Демо-режим"));
    setAccessibleDescription(QStringLiteral("Показаны демо-данные. Открыть настройки"));
    setFixedSize(sizeHint());
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QString DemoMark::label()
{
    return QStringLiteral("Демо");
}

QSize DemoMark::sizeHint() const
{
    const QSizeF badge = Badge::sizeFor(text());
    // Rounded up so the badge is never clipped: a width of 40.3 gives 44.3 with both margins, so
    // 45.
    return QSize(int(std::ceil(badge.width() + 2 * kFocusRoom)), int(std::ceil(badge.height() + 2 * kFocusRoom)));
}

void DemoMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.setOpacity(0.75);
    const QSizeF badge = Badge::sizeFor(text());
    // Centring shares out what the rounding added: (45 - 40.3) / 2 leaves 2.35 on each side.
    const QPointF corner((width() - badge.width()) / 2.0, (height() - badge.height()) / 2.0);
    // The badge's own fill is slightly translucent; under it lies the full colour, so the white
    // text keeps the contrast the palette promises.
    painter.save();
    // The saved state keeps this hint from reaching the badge and ring painting below; the pressed
    // opacity was set earlier and applies to all three.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::capsule(QRectF(corner, badge)), Palette::amberFill());
    painter.restore();
    Badge::paint(painter, corner, text(), Palette::amberFill(), true);
    if (showsFocusRing())
        FocusRing::paint(painter, QRectF(rect()), height() / 2.0);
}

