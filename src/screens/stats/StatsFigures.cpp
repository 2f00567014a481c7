/*
 * Pure calculations over lists taken by const reference: none of them changes its input or keeps
 * anything between calls. The cards use them both for their contents and for their drawing sizes.
 */
#include "screens/stats/StatsFigures.h"

#include <algorithm>
#include <limits>

namespace StatsFigures {

QList<StatPoint> periodSlice(const QList<StatPoint>& series, int rangeDays)
{
    // With 40 points and a range of 30 the slice starts at 10; with 7 points the difference is -23
    // and the start is held at 0. A negative range counts as 0, which gives an empty slice.
    const qsizetype start = std::max<qsizetype>(0, series.size() - std::max(rangeDays, 0));
    return series.mid(start);
}

double revenueTotal(const QList<StatPoint>& points)
{
    double total = 0;
    for (const StatPoint& point : points)
        total += point.revenue;
    return total;
}

qint64 ordersTotal(const QList<StatPoint>& points)
{
    qint64 total = 0;
    for (const StatPoint& point : points)
        // A hand-edited file may hold absurd counts; the total stops at the largest number.
        if (__builtin_add_overflow(total, point.orders, &total))
            total = point.orders > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return total;
}

QList<Lot> topLots(const QList<Lot>& lots, int count)
{
    QList<Lot> sorted = lots;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Lot& a, const Lot& b) { return a.sold > b.sold; });
    return sorted.mid(0, std::max(count, 0));
}

qreal barWidth(qreal available, qint64 sold, qint64 maxSold)
{
    if (maxSold <= 0 || available <= kMinimumBar)
        return kMinimumBar;
    // A width of 400 with 5 sold out of 20 gives 0.25 and so 100; 0 sold gives the minimum of 4.
    // The clamp keeps the bar within the available width.
    const qreal share = std::clamp(qreal(sold) / qreal(maxSold), 0.0, 1.0);
    return std::max(kMinimumBar, available * share);
}

QList<StatusRow> statusRows(const QList<Order>& orders)
{
    QList<StatusRow> rows = {
        {QStringLiteral("Завершён"), Palette::Role::green, 0}, {QStringLiteral("Выдан"), Palette::Role::blue, 0},
        {QStringLiteral("Оплачен"), Palette::Role::amber, 0},  {QStringLiteral("Возврат"), Palette::Role::red, 0},
        {QStringLiteral("Спор"), Palette::Role::red, 0},
    };
    for (const Order& order : orders) {
        const QString title = order.statusTitle();
        // The match is on the exact label text, so these labels must stay equal to what
        // statusTitle() returns.
        for (StatusRow& row : rows)
            if (row.label == title)
                ++row.count;
    }
    return rows;
}

QString shareText(qint64 count, qint64 total)
{
    // Each share is rounded on its own, so a column need not add up to 100: three rows of 1 out of
    // 3 show 33% each.
    return QString::asprintf("%.0f%%", double(count) / double(std::max<qint64>(total, 1)) * 100);
}

QList<LogEntry> latestEvents(const QList<LogEntry>& log)
{
    return log.mid(0, 4);
}

}  // namespace StatsFigures
