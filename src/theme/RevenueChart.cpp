/*
 * Draws revenue over time as a smooth line above a fading fill, with value marks on the left and
 * day marks below. Setters store the data and ask for a repaint; marks, margins and positions are
 * worked out anew in each paint. The labels are measured first, because their widths decide the
 * plot area, and the points are then mapped into it and joined by smoothCurve(). The points are
 * joined in list order without sorting, so they should arrive in time order.
 */
#include "theme/RevenueChart.h"

#include "theme/ChartScale.h"
#include "theme/Fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qreal kTopInset = 6;
constexpr qreal kLabelGap = 6;
constexpr qreal kTickLabelSize = 8.5;

QFont tickFont()
{
    return Fonts::text(kTickLabelSize);
}

qreal distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The time span the x axis covers: from the first point's day to the last one's.
struct Domain {
    qint64 from = 0;
    qint64 to = 0;
};

Domain timeDomain(const QList<RevenueChart::Point>& points)
{
    // Starting from the reversed extremes lets the first point set both ends. An empty list would
    // leave from greater than to, so callers check for points first.
    Domain domain{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const RevenueChart::Point& point : points) {
        const qint64 at = point.at.toMSecsSinceEpoch();
        domain.from = std::min(domain.from, at);
        domain.to = std::max(domain.to, at);
    }
    return domain;
}

}  // namespace

RevenueChart::RevenueChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("revenueChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("График выручки"));
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void RevenueChart::setSeries(QList<Point> points, int rangeDays)
{
    m_points = std::move(points);
    m_rangeDays = rangeDays;
    update();
}

void RevenueChart::setTint(ThemeColor tint)
{
    m_tint = tint;
    update();
}

QSize RevenueChart::sizeHint() const
{
    return QSize(480, kHeight);
}

QSize RevenueChart::minimumSizeHint() const
{
    return QSize(160, kHeight);
}

QList<QDate> RevenueChart::xMarkDays() const
{
    if (m_points.isEmpty())
        return {};
    const Domain domain = timeDomain(m_points);
    const QDate first = QDateTime::fromMSecsSinceEpoch(domain.from).date();
    const QDate last = QDateTime::fromMSecsSinceEpoch(domain.to).date();
    // The spacing of the marks follows the requested range, while their first and last days come
    // from the points themselves.
    return ChartScale::xTicks(first, last, ChartScale::xStrideDays(m_rangeDays));
}

QList<double> RevenueChart::yMarks() const
{
    if (m_points.isEmpty())
        return {};
    // Both ends start at zero, so zero is in the range handed to the scale: values of 20 and 50
    // give 0 to 50, and -10 and 50 give -10 to 50.
    double low = 0;
    double high = 0;
    for (const Point& point : m_points) {
        // One NaN or infinite value would otherwise spoil the scale for the whole chart.
        if (!std::isfinite(point.value))
            continue;
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    return ChartScale::yTicks(low, high);
}

// Builds one cubic per pair of neighbouring points, a centripetal Catmull-Rom spline written with
// Bézier control points. The points before and after the pair set the slopes; at either end of the
// list the end point stands in for the missing neighbour. An empty list gives an empty path, and a
// single point gives a path with no segments.
QPainterPath RevenueChart::smoothCurve(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.constFirst());
    const qsizetype n = points.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF p0 = points.at(std::max<qsizetype>(i - 1, 0));
        const QPointF p1 = points.at(i);
        const QPointF p2 = points.at(i + 1);
        const QPointF p3 = points.at(std::min(i + 2, n - 1));
        // Centripetal parameterisation: each distance raised to 0.5, and its square is the distance.
        const qreal l01 = distance(p0, p1), l12 = distance(p1, p2), l23 = distance(p2, p3);
        const qreal a01 = std::sqrt(l01), a12 = std::sqrt(l12), a23 = std::sqrt(l23);
        constexpr qreal epsilon = 1e-6;
        QPointF c1 = p1;
        QPointF c2 = p2;
        // In the first segment p0 equals p1, so the distance is zero and m would be a zero
        // divisor. The control point then stays on p1; the test on a23 does the same for the last
        // segment.
        if (a01 > epsilon) {
            const qreal a = 2 * l01 + 3 * a01 * a12 + l12;
            const qreal m = 3 * a01 * (a01 + a12);
            // With equal distances of 1, a and m are both 6, so c1 is p1 + (p2 - p0) / 6. For x
            // values 0, 1 and 2 that puts it at 1.33.
            c1 = (p1 * a - p0 * l12 + p2 * l01) / m;
        }
        if (a23 > epsilon) {
            const qreal b = 2 * l23 + 3 * a23 * a12 + l12;
            const qreal m = 3 * a23 * (a23 + a12);
            c2 = (p2 * b + p1 * l23 - p3 * l12) / m;
        }
        // A day without sales must not dip below zero before a busy one.
        const auto inside = [&](QPointF c) {
            return QPointF(std::clamp(c.x(), std::min(p1.x(), p2.x()), std::max(p1.x(), p2.x())),
                           std::clamp(c.y(), std::min(p1.y(), p2.y()), std::max(p1.y(), p2.y())));
        };
        // A Bézier segment stays within the hull of its four points, so holding both control
        // points in the box of p1 and p2 keeps the whole segment there.
        path.cubicTo(inside(c1), inside(c2), p2);
    }
    return path;
}

void RevenueChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = tickFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);

    const QList<double> yMarkValues = yMarks();
    qreal labelWidth = 0;
    for (const double value : yMarkValues)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ChartScale::yLabel(value)));
    const QList<QDate> days = xMarkDays();
    const QLocale locale;
    qreal dayLabelWidth = 0;
    for (const QDate& day : days)
        dayLabelWidth = std::max(dayLabelWidth, metrics.horizontalAdvance(ChartScale::xLabel(day, locale)));

    const qreal left = labelWidth > 0 ? labelWidth + kLabelGap : 0;
    // Day labels are centred on their marks, so half of the widest one must fit to the right of
    // the plot.
    const qreal right = std::ceil(dayLabelWidth / 2) + 2;
    // The lower limit of 1 keeps the plot from having a zero or negative size in a very small
    // widget.
    const QRectF plot(left, kTopInset, std::max<qreal>(1, width() - left - right),
                      std::max<qreal>(1, height() - kTopInset - metrics.height() - kLabelGap));
    // This must come before the scale is read, because yMarks() is empty without points and
    // constFirst() needs an element.
    if (m_points.isEmpty())
        return;  // an empty period is an empty chart

    const double low = yMarkValues.constFirst();
    // A single mark would make the span zero, so a span of 1 is used to keep yOf() from dividing
    // by zero.
    const double high = yMarkValues.size() > 1 ? yMarkValues.constLast() : low + 1;
    const auto yOf = [&](double value) {
        // Values that yMarks() skipped are drawn as zero, which keeps NaN and infinity out of the
        // path.
        const double v = std::isfinite(value) ? value : 0.0;
        // Widget y grows downwards, so height is taken off the bottom: on a scale from 0 to 100, a
        // value of 25 lies a quarter of the plot's height above it.
        return plot.bottom() - (v - low) / (high - low) * plot.height();
    };
    const Domain domain = timeDomain(m_points);
    const auto xOf = [&](qint64 at) {
        // With one moment in time there is no span to divide by, so the point goes in the middle.
        if (domain.to == domain.from)
            return plot.center().x();
        return plot.left() + double(at - domain.from) / double(domain.to - domain.from) * plot.width();
    };

    // Value marks: dashed lines with their labels on the leading side.
    QPen dashed(Palette::withOpacity(Palette::stroke(), 0.7), 0.5);
    dashed.setDashPattern({3 / 0.5, 3 / 0.5});  // the pattern is in units of the pen's width
    for (const double value : yMarkValues) {
        const qreal y = yOf(value);
        painter.setPen(dashed);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Palette::textMuted());
        painter.drawText(QRectF(0, y - metrics.height() / 2, labelWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, ChartScale::yLabel(value));
    }

    // Day marks: a hairline through the plot and the day's label centred under it.
    for (const QDate& day : days) {
        // A mark stands at the day's local midnight, which can be earlier than the first point.
        // Marks outside the plot are dropped, with half a unit of tolerance for rounding.
        const qreal x = xOf(day.startOfDay().toMSecsSinceEpoch());
        if (x < plot.left() - 0.5 || x > plot.right() + 0.5)
            continue;
        painter.setPen(QPen(Palette::withOpacity(Palette::stroke(), 0.6), 0.5));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Palette::textMuted());
        const QString label = ChartScale::xLabel(day, locale);
        const qreal w = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - w / 2 - 1, plot.bottom() + kLabelGap, w + 2, metrics.height()), Qt::AlignCenter,
                         label);
    }

    QList<QPointF> positions;
    positions.reserve(m_points.size());
    for (const Point& point : m_points)
        positions.append(QPointF(xOf(point.at.toMSecsSinceEpoch()), yOf(point.value)));
    const QPainterPath curve = smoothCurve(positions);
    const QColor tint = m_tint.color();

    // The fill ends at the zero line rather than the bottom of the plot, so negative values are
    // filled up towards zero.
    const qreal baseline = std::clamp(yOf(0), plot.top(), plot.bottom());
    QPainterPath area = curve;
    area.lineTo(positions.constLast().x(), baseline);
    area.lineTo(positions.constFirst().x(), baseline);
    area.closeSubpath();
    // The gradient spans the plot, not the curve, so a given height has the same strength whatever
    // the data.
    QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
    gradient.setColorAt(0, Palette::withOpacity(tint, 0.34));
    gradient.setColorAt(1, Palette::withOpacity(tint, 0.015));
    painter.fillPath(area, gradient);

    QPen line(tint, 2);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // A path with a single point has no segment to stroke, so it needs a shape of its own.
    if (positions.size() == 1) {
        // A lone day is a dot, not an invisible line.
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(positions.constFirst(), 3, 3);
    } else {
        painter.drawPath(curve);
    }
}
