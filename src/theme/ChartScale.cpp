/*
 * Computes where a chart's marks go and what they say, as plain functions without shared mutable
 * state. Value marks come from yTicks(), which rounds the spacing with niceStep(), and yLabel()
 * words them. Day marks come from xTicks() at a given stride, and xLabel() formats them through
 * dayMonthPattern().
 */
#include "theme/ChartScale.h"

#include "model/Fmt.h"

#include <algorithm>
#include <cmath>

namespace ChartScale {

QString yLabel(double value)
{
    // Written as a negation so that NaN also takes this branch, as do negative amounts.
    if (!(value >= 1000))
        return Fmt::money(value);
    const double thousands = value / 1000;
    // The C formatting of asprintf keeps the full stop in every locale.
    QString text = QString::asprintf(thousands >= 100 ? "%.0f" : "%.1f", thousands);
    // Whole thousands lose their decimal: 20000 gives "20.0" and then "20", while 12500 stays
    // "12.5".
    text.remove(QStringLiteral(".0"));
    return text + QStringLiteral("к ₽");
}

namespace {

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least `raw`.
double niceStep(double raw)
{
    // Needs raw above zero, which yTicks() ensures. For 2250 the magnitude is 1000, factors 1 and
    // 2 fall short, and 2.5 gives 2500. The tiny tolerance keeps a raw value that rounding pushed
    // just above a round step from jumping to the next one.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= raw * (1 - 1e-12))
            return factor * magnitude;
    return 10 * magnitude;
}

}  // namespace

QList<double> yTicks(double low, double high, int count)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return {0.0};
    // Zero is pulled into the range, so the axis has a zero line even when the values all lie on
    // one side of it.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (high - low <= 0)
        return {0.0};
    const double step = niceStep((high - low) / std::max(count, 1));
    // The ends snap outwards to whole steps: -300 to 900 with four intervals gives a step of 500
    // and marks from -500 to 1000. The 1e-9 nudge stops a rounding error from adding an extra mark
    // beyond an end that already sits on a step.
    const double first = std::floor(low / step + 1e-9) * step;
    const double last = std::ceil(high / step - 1e-9) * step;
    QList<double> ticks;
    // Bounded: a step is at least a quarter of the span divided by the count.
    for (int i = 0; first + i * step <= last + step * 1e-9 && i < 4 * std::max(count, 1) + 2; ++i) {
        // Multiplying by the index avoids the error that repeated adding would build up; a mark
        // within rounding of zero becomes exactly 0, so it cannot be labelled as a tiny or
        // negative amount.
        const double tick = first + i * step;
        ticks.append(std::fabs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

int xStrideDays(int rangeDays)
{
    return rangeDays < 8 ? 1 : 6;
}

QList<QDate> xTicks(const QDate& first, const QDate& last, int strideDays)
{
    QList<QDate> days;
    if (!first.isValid() || !last.isValid() || strideDays < 1)
        return days;
    // From 1 to 30 June with a stride of 6 this gives 1, 7, 13, 19 and 25. A last day before the
    // first gives an empty list.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(strideDays))
        days.append(day);
    return days;
}

QString dayMonthPattern(const QLocale& locale)
{
    static const QString fallback = QStringLiteral("dd.MM");
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Returns the length of the first run of the letter and stores its position in start, or -1
    // with length 0 when it is absent.
    const auto run = [&](QChar letter, qsizetype& start) {
        start = format.indexOf(letter);
        qsizetype end = start;
        while (end >= 0 && end < format.size() && format.at(end) == letter)
            ++end;
        return start < 0 ? 0 : end - start;
    };
    qsizetype dayAt = -1;
    qsizetype monthAt = -1;
    const qsizetype dayLength = run(u'd', dayAt);
    const qsizetype monthLength = run(u'M', monthAt);
    // Without a numeric day and month (a month name, a weekday) there is no order to follow.
    if (dayLength == 0 || monthLength == 0 || dayLength > 2 || monthLength > 2)
        return fallback;
    const QString day = dayLength == 2 ? QStringLiteral("dd") : QStringLiteral("d");
    const QString month = QStringLiteral("MM");
    const bool dayFirst = dayAt < monthAt;
    // The separator is the text between the two runs: "M/d/yy" has month at 0 and day at 2, so it
    // is "/" and the result is "MM/d".
    const qsizetype gapStart = dayFirst ? dayAt + dayLength : monthAt + monthLength;
    const qsizetype gapEnd = dayFirst ? monthAt : dayAt;
    QString separator = format.mid(gapStart, gapEnd - gapStart);
    if (separator.isEmpty() ||
        std::any_of(separator.cbegin(), separator.cend(), [](QChar c) { return c.isLetter() || c == u'\''; }))
        separator = QStringLiteral(".");
    return dayFirst ? day + separator + month : month + separator + day;
}

QString xLabel(const QDate& day, const QLocale& locale)
{
    return locale.toString(day, dayMonthPattern(locale));
}

}  // namespace ChartScale
