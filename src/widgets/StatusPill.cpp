#include "widgets/StatusPill.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"
#include "theme/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont titleFont()
{
    return Fonts::text(10, QFont::Medium);
}

}  // namespace

StatusPill::StatusPill(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
    setAccessibleDescription(QStringLiteral("выключено"));
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void StatusPill::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    setAccessibleDescription(on ? QStringLiteral("включено") : QStringLiteral("выключено"));
    update();
}

QSize StatusPill::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    return QSize(int(std::ceil(2 * kPaddingX + kDot + kDotSpacing + metrics.horizontalAdvance(m_title))),
                 int(std::ceil(2 * kPaddingY + metrics.height())));
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    Shapes::fillAndStroke(painter, bounds, bounds.height() / 2, Palette::fill(), Palette::stroke());
    const QRectF dot(kPaddingX, bounds.center().y() - kDot / 2, kDot, kDot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? Palette::green() : Palette::textMuted());
    painter.drawEllipse(dot);
    painter.setFont(titleFont());
    painter.setPen(Palette::textSecondary());
    painter.drawText(bounds.adjusted(dot.right() + kDotSpacing, 0, -kPaddingX + 1, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     m_title);
}
