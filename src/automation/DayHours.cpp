/*
 * Turns clock times typed as text into minutes since midnight and tests moments against the range
 * they span. Both range functions parse with minuteOf(), convert the moment to local time and
 * decide through inside(), so they agree on what lies in a range.
 */
#include "automation/DayHours.h"

#include <QRegularExpression>

namespace DayHours {

namespace {

bool inside(int from, int to, int minute)
{
    if (from == to)
        return true;
    // A wrapping range is two pieces joined by "or": for 23:00–10:00 (1380 to 600), 01:30 is
    // minute 90 and passes as below 600, while 12:00 (720) fails both tests.
    return from < to ? minute >= from && minute < to : minute >= from || minute < to;
}

}  // namespace

std::optional<int> minuteOf(const QString& text)
{
    // Hours stop at 23, so "24:00" gives none; " 7:05 " gives 7 * 60 + 5 = 425.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([01]?[0-9]|2[0-3]):([0-5][0-9])\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

bool contains(const QString& from, const QString& to, const QDateTime& at, bool unreadable)
{
    const std::optional<int> start = minuteOf(from);
    const std::optional<int> end = minuteOf(to);
    if (!start || !end)
        return unreadable;
    const QTime time = at.toLocalTime().time();
    return inside(*start, *end, time.hour() * 60 + time.minute());
}

std::optional<QDateTime> periodStart(const QString& from, const QString& to, const QDateTime& at)
{
    const std::optional<int> start = minuteOf(from);
    const std::optional<int> end = minuteOf(to);
    if (!start || !end)
        return std::nullopt;
    const QDateTime local = at.toLocalTime();
    const int minute = local.time().hour() * 60 + local.time().minute();
    if (!inside(*start, *end, minute))
        return std::nullopt;
    // The start of today's stretch, or yesterday's for the hours after midnight of a wrapping one.
    QDate day = local.date();
    if (minute < *start)
        day = day.addDays(-1);
    return QDateTime(day, QTime(*start / 60, *start % 60), Qt::LocalTime);
}

}  // namespace DayHours
