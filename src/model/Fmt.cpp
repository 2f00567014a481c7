/*
 * Turns the state's date texts into instants and formats instants, ages, amounts and counts as the
 * Russian texts for the screens. A date text goes through parseMSecs(), which tries the full
 * date-time and then the plain day; parse() wraps the result as a UTC time, and the formatting
 * functions convert that to local time last. Whatever depends on the present asks
 * Clock::current(), so "today" and ages follow that clock. Parsing failures travel as empty
 * optionals and end as empty texts.
 */
#include "model/Fmt.h"

#include "common/Clock.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace {

// Reads exactly count ASCII digits, or gives -1 at the first other character, so a sign or a blank
// is refused too. The caller must know that count characters exist; the counts used here, 2 and 4,
// cannot overflow.
int digits(const QChar* s, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // The year is taken to begin in March, so January and February count to the year before and a
    // leap day falls at the very end.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // For 2026-03-01: era 5, year of era 26, day of year 0, day of era 26 * 365 + 6 = 9496, and 5
    // * 146097 + 9496 - 719468 = 20513 days.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

// QDate knows the month lengths and leap years, so 30 February is refused, and so is year 0, which
// it does not have.
bool validDate(int y, int m, int d)
{
    return m >= 1 && m <= 12 && d >= 1 && QDate(y, m, d).isValid();
}

// "2026-03-01T14:05:09Z", "2026-03-01T14:05:09.250Z", "2026-03-01T14:05:09+03:00".
std::optional<qint64> parseInternetDateTime(const QString& text)
{
    const int n = int(text.size());
    // The shortest accepted form has 19 characters of date and time plus "Z". This check also
    // covers the fixed positions read below, up to s[19].
    if (n < 20)
        return std::nullopt;
    const QChar* s = text.constData();
    if (s[4] != u'-' || s[7] != u'-' || (s[10] != u'T' && s[10] != u't') || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    const int year = digits(s, 4), month = digits(s + 5, 2), day = digits(s + 8, 2);
    const int hour = digits(s + 11, 2), minute = digits(s + 14, 2), second = digits(s + 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    // Second 60 is let through for leap seconds; 23:59:60 gives the same instant as 00:00:00 of
    // the next day.
    if (!validDate(year, month, day) || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;

    int pos = 19;
    qint64 millis = 0;
    if (s[pos] == u'.') {
        ++pos;
        const int start = pos;
        // The first three digits count and the rest are dropped, because scale reaches 0 after
        // them: ".25" gives 200 + 50 = 250, and ".2509" gives 250 too.
        int scale = 100;
        while (pos < n && s[pos] >= u'0' && s[pos] <= u'9') {
            millis += (s[pos].unicode() - u'0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
    }
    if (pos >= n)
        return std::nullopt;
    qint64 offsetSeconds = 0;
    if (s[pos] == u'Z' || s[pos] == u'z') {
        ++pos;
    } else if (s[pos] == u'+' || s[pos] == u'-') {
        if (n - pos != 6 || s[pos + 3] != u':')
            return std::nullopt;
        const int oh = digits(s + pos + 1, 2), om = digits(s + pos + 4, 2);
        if (oh < 0 || om < 0 || oh > 23 || om > 59)
            return std::nullopt;
        // The offset is how far local time is ahead of UTC, so it is subtracted below:
        // 14:05:09+03:00 has 10800 seconds and becomes 11:05:09 UTC.
        offsetSeconds = (oh * 3600 + om * 60) * (s[pos] == u'-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Nothing may follow the zone, not even a blank.
    if (pos != n)
        return std::nullopt;
    const qint64 seconds =
        daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return seconds * 1000 + millis;
}

std::optional<QDate> parseDay(const QString& text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QChar* s = text.constData();
    if (s[4] != u'-' || s[7] != u'-')
        return std::nullopt;
    const int year = digits(s, 4), month = digits(s + 5, 2), day = digits(s + 8, 2);
    if (year < 0 || month < 0 || day < 0 || !validDate(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

const QLocale& russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

// The calendar day in the local time zone, to be compared only with dates already converted to
// local time.
QDate today()
{
    return Clock::current().now().toLocalTime().date();
}

}  // namespace

namespace Fmt {

std::optional<qint64> parseMSecs(const QString& text)
{
    if (const auto instant = parseInternetDateTime(text))
        return instant;
    if (const auto day = parseDay(text))
        return day->startOfDay().toMSecsSinceEpoch();  // where midnight is skipped, the day begins later
    return std::nullopt;
}

std::optional<QDateTime> parse(const QString& text)
{
    if (const auto ms = parseMSecs(text))
        return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    return std::nullopt;
}

qint64 sortKey(const QString& text)
{
    return parseMSecs(text).value_or(std::numeric_limits<qint64>::min());
}

QString isoString(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString nowIso()
{
    return isoString(Clock::current().now());
}

// Three forms by calendar day: the time for today, a word for yesterday, otherwise day and month
// without the year. A date still to come takes the last form.
QString chatTime(const QString& text)
{
    const auto instant = parse(text);
    if (!instant)
        return {};
    const QDateTime local = instant->toLocalTime();
    const QDate day = local.date();
    if (day == today())
        return local.toString(QStringLiteral("HH:mm"));
    if (day == today().addDays(-1))
        return QStringLiteral("вчера");
    return russian().toString(local, QStringLiteral("d MMM"));
}

QString time(const QString& text)
{
    const auto instant = parse(text);
    if (!instant)
        return {};
    const QDateTime local = instant->toLocalTime();
    if (local.date() == today())
        return russian().toString(local, QStringLiteral("HH:mm"));
    return russian().toString(local, QStringLiteral("d MMM, HH:mm"));
}

namespace {

struct Age {
    QString text;
    bool counted = false;  // a number of minutes, hours or days, which " назад" may follow
};

// Whole units, rounded down: 7199 seconds are 1 hour. A time in the future gives a negative
// difference and so counts as just now. The word for yesterday means 24 to 48 hours elapsed here,
// not the previous calendar day as in chatTime().
Age age(const QString& text)
{
    const auto instant = parse(text);
    if (!instant)
        return {};
    const qint64 seconds = instant->secsTo(Clock::current().now());
    if (seconds < 60)
        return {QStringLiteral("только что")};
    if (seconds < 3600)
        return {QString::number(seconds / 60) + QStringLiteral(" мин"), true};
    if (seconds < 86400)
        return {QString::number(seconds / 3600) + QStringLiteral(" ч"), true};
    if (seconds < 172800)
        return {QStringLiteral("вчера")};
    return {QString::number(seconds / 86400) + QStringLiteral(" дн"), true};
}

}  // namespace

QString relative(const QString& text)
{
    return age(text).text;
}

QString ago(const QString& text)
{
    // "5 мин назад", but "только что" and "вчера" as they are, and nothing for no date.
    const Age a = age(text);
    return a.counted ? a.text + QStringLiteral(" назад") : a.text;
}

QString dayShort(const QString& text)
{
    const auto instant = parse(text);
    if (!instant)
        return {};
    return russian().toString(instant->toLocalTime(), QStringLiteral("d.MM"));
}

QString groupDigits(qint64 n)
{
    const bool negative = n < 0;
    // Negating the smallest value overflows; its digits are taken from the unsigned form.
    const quint64 magnitude = negative ? quint64(0) - quint64(n) : quint64(n);
    const QString plain = QString::number(magnitude);
    QString grouped;
    grouped.reserve(plain.size() + plain.size() / 3 + 1);
    if (negative)
        grouped += u'-';
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A space goes in where the digits left are a multiple of three, never before the first.
        // For 1234567 that is at i = 1 (six left) and i = 4 (three left): "1 234 567".
        if (i > 0 && (plain.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += plain.at(i);
    }
    return grouped;
}

QString money(double amount)
{
    // Half to even, as the number formatter rounds: 2.5 → 2, 3.5 → 4.
    const double rounded = std::nearbyint(amount);
    QString digitsText;
    // Converting a double outside the range of qint64 is undefined, so infinities, NaN and amounts
    // from 9.0e18 are shown as 0 instead.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.0e18)
        digitsText = QStringLiteral("0");
    else
        digitsText = groupDigits(qint64(rounded) == 0 ? 0 : qint64(rounded));
    return digitsText + QStringLiteral(" ₽");
}

QString integer(qint64 n)
{
    return groupDigits(n);
}

QString plural(qint64 n, const QString& one, const QString& few, const QString& many)
{
    // The last two digits decide; the smallest value has no positive counterpart, but its digits do.
    const quint64 magnitude = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const quint64 lastTwo = magnitude % 100;
    const quint64 last = magnitude % 10;
    // Must come before the tests of the last digit: 112 ends in 2 but takes `many`, while 122
    // takes `few`.
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

// The number is written without grouping, unlike integer(): 1200 stays "1200".
QString count(qint64 n, const QString& one, const QString& few, const QString& many)
{
    return QString::number(n) + u' ' + plural(n, one, few, many);
}

// Steps over whole graphemes, so a surrogate pair or a letter with combining marks is not split. A
// text of exactly limit graphemes comes back unchanged: with limit 3, "abc" stays and "abcd"
// becomes "abc…".
QString cut(const QString& text, int limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int graphemes = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++graphemes == limit) {
            const qsizetype end = finder.position();
            return end < text.size() ? text.left(end) + QStringLiteral("…") : text;
        }
    }
    return text;
}

}  // namespace Fmt
