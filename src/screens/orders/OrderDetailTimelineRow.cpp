/*
 * Turns an order's status into history steps and paints one step per row. stepsFor() produces the
 * list, and each Step is then handed to the constructor of its own row. The row keeps a copy that
 * does not change afterwards, so a new status needs new rows.
 */
#include "screens/orders/OrderDetailTimelineRow.h"

#include "model/Fmt.h"
#include "theme/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kRowHeight = 24;

QFont titleFont(bool reached)
{
    return Fonts::text(11, reached ? QFont::Medium : QFont::Normal);
}

QFont timeFont()
{
    return Fonts::text(9.5);
}

}  // namespace

QList<OrderDetailTimelineRow::Step> OrderDetailTimelineRow::stepsFor(const Order& order)
{
    const QString time = Fmt::time(order.createdAt);
    const auto step = [&](const QString& title, bool reached, Palette::Role tint) {
        // Only a reached step carries a time, which both the accessible name and paintEvent() rely
        // on.
        return Step{title, reached, tint, reached ? std::optional<QString>(time) : std::nullopt};
    };
    // With "paid" just the first step is reached, and with "completed" all three are. Any other
    // status reaches the second but not the third; "refunded" is one of these and also gets a
    // fourth, red step below.
    QList<Step> steps = {
        step(QStringLiteral("Оплачен"), true, Palette::Role::green),
        step(QStringLiteral("Выдан"), order.status != u"paid", Palette::Role::green),
        step(QStringLiteral("Завершён"), order.status == u"completed", Palette::Role::green),
    };
    if (order.status == u"refunded")
        steps.append(step(QStringLiteral("Возврат средств"), true, Palette::Role::red));
    return steps;
}

OrderDetailTimelineRow::OrderDetailTimelineRow(const Step& step, QWidget* parent) : QWidget(parent), m_step(step)
{
    // Puts into words what the dot's colour shows, so a screen reader can tell a reached step from
    // a pending one.
    setAccessibleName(step.title + (step.reached ? QStringLiteral(", ") + step.time.value_or(QString())
                                                 : QStringLiteral(", ещё не было")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

QSize OrderDetailTimelineRow::sizeHint() const
{
    return QSize(200, int(kRowHeight));
}

void OrderDetailTimelineRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(rect());
    // Centred vertically: in a row 24 high the dot of 6 starts at 9.
    const QRectF dot(0, area.center().y() - kDot / 2, kDot, kDot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_step.reached ? Palette::color(m_step.tint) : Palette::strokeHi());
    painter.drawEllipse(dot);

    qreal right = area.right();
    if (m_step.reached && m_step.time) {
        const QFontMetricsF metrics(timeFont());
        // Rounded up with one unit to spare, so that the text is not clipped by its own rectangle.
        const qreal width = std::ceil(metrics.horizontalAdvance(*m_step.time)) + 1;
        painter.setFont(timeFont());
        painter.setPen(Palette::textMuted());
        painter.drawText(QRectF(right - width, area.top(), width, area.height()), Qt::AlignRight | Qt::AlignVCenter,
                         *m_step.time);
        // The time takes its space first and the title gets what remains, less a gap of 12. A step
        // without a time leaves the full width to its title.
        right -= width + 12;
    }
    const QFont font = titleFont(m_step.reached);
    // The title starts at 15, after the dot of 6 and its gap of 9. In a row too narrow for both
    // texts the width stops at 0 instead of going negative.
    const QRectF titleRect(dot.right() + kDotGap, area.top(), std::max<qreal>(0, right - dot.right() - kDotGap),
                           area.height());
    painter.setFont(font);
    painter.setPen(m_step.reached ? Palette::textSecondary() : Palette::textMuted());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(m_step.title, Qt::ElideRight, titleRect.width()));
}
