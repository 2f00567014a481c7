#pragma once

#include "model/AppState.h"
#include "theme/Palette.h"

#include <QList>
#include <QString>

// The statistics screen's own figures, worked out from the state it is shown: the period's
// points and totals, the best-selling lots, the split of orders by status, the latest events.
namespace StatsFigures {

// The last `rangeDays` points of the series, or all of them when it is shorter.
QList<StatPoint> periodSlice(const QList<StatPoint>& series, int rangeDays);
double revenueTotal(const QList<StatPoint>& points);
qint64 ordersTotal(const QList<StatPoint>& points);

// Lots by `sold`, largest first, lots with equal sales in their stored order, at most `count`.
QList<Lot> topLots(const QList<Lot>& lots, int count = 6);
// A sales bar's width: its share of the largest sale in the list, never narrower than 4 points.
qreal barWidth(qreal available, qint64 sold, qint64 maxSold);
inline constexpr qreal kMinimumBar = 4.0;

struct StatusRow {
    QString label;
    Palette::Role dot;
    qint64 count = 0;
};
// The five known statuses in their fixed order; an order of any other status is in none of them.
QList<StatusRow> statusRows(const QList<Order>& orders);
// A row's share of all orders, "%.0f%%" of count ÷ max(total, 1).
QString shareText(qint64 count, qint64 total);

// The newest automation events, at most four, as the log keeps them.
QList<LogEntry> latestEvents(const QList<LogEntry>& log);

}  // namespace StatsFigures
