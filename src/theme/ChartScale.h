#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

// The arithmetic of the revenue chart's axes, apart from any painting, so the rules can be checked
// on their own: which marks an axis gets and how their labels read.
namespace ChartScale {

// A revenue mark's label: thousands as "12.5к ₽" / "20к ₽" / "150к ₽" (always with a full stop,
// whatever the locale), smaller amounts as money ("999 ₽").
QString yLabel(double value);

// About `count` evenly spaced round values covering [min(0, low), max(0, high)]: the first at or
// below the lower end, the last at or above the upper end. A flat zero range gives the single mark 0.
QList<double> yTicks(double low, double high, int count = 4);

// Days between x marks: every day for a short period, otherwise every sixth day.
int xStrideDays(int rangeDays);

// The days that carry an x mark: `first`, then every `strideDays` days up to and including `last`.
QList<QDate> xTicks(const QDate& first, const QDate& last, int strideDays);

// The pattern of an x label: the day and the two-digit month, in the order and with the
// separator of the locale's short date ("dd.MM" in Russian, "MM/d" in American English).
QString dayMonthPattern(const QLocale& locale);
QString xLabel(const QDate& day, const QLocale& locale = QLocale());

}  // namespace ChartScale
