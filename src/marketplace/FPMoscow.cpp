#include "marketplace/FPMoscow.h"

#include "marketplace/HTML.h"

#include "model/Fmt.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>


namespace FPMoscow {
namespace {

// Built once and then shared. Where the system knows no Moscow zone its own zone stands in, so
// dates still parse but are read as local time.
QTimeZone moscow()
{
    static const QTimeZone zone = [] {
        QTimeZone z("Europe/Moscow");
        return z.isValid() ? z : QTimeZone::systemTimeZone();
    }();
    return zone;
}

// Empty text fails the conversion, so a group that took no part in a match gives nullopt and not
// 0.
std::optional<int> toInt(const QString& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Moscow has kept UTC+3 the whole year since 26 October 2014, and every date the marketplace
// writes now falls after that. A fixed offset gives those dates exactly what the zone gives (the
// tests compare them day by day) at a small part of the cost; earlier dates, and a machine
// without the zone, still go through the zone's own rules.
bool fixedOffsetFrom(const QDate& date)
{
    static const bool realZone = moscow().id() == QByteArrayLiteral("Europe/Moscow");
    static const QDate lastChange(2014, 10, 26);
    return realZone && date > lastChange;
}

// Out-of-range parts are refused rather than rolled over: the marketplace never sends them.
std::optional<QDateTime> make(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime result = fixedOffsetFrom(date) ? QDateTime(date, time, Qt::OffsetFromUTC, 3 * 3600)
                                                   : QDateTime(date, time, moscow());
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> make(int year, int month, int day, int hour, int minute, int second)
{
    return make(QDate(year, month, day), QTime(hour, minute, second));
}

// Compares the first three letters only, so case endings do not matter: "января" is cut to "янв"
// and gives 1. May needs two Russian keys because "май" and "мая" differ in the third letter. An
// unknown word gives 0, which parseOn() takes as no month.
int monthOf(const QString& word)
{
    static const QHash<QString, int> months = {
        {QStringLiteral("янв"), 1},  {QStringLiteral("jan"), 1},  {QStringLiteral("фев"), 2},
        {QStringLiteral("feb"), 2},  {QStringLiteral("мар"), 3},  {QStringLiteral("mar"), 3},
        {QStringLiteral("апр"), 4},  {QStringLiteral("apr"), 4},  {QStringLiteral("май"), 5},
        {QStringLiteral("мая"), 5},  {QStringLiteral("may"), 5},  {QStringLiteral("июн"), 6},
        {QStringLiteral("jun"), 6},  {QStringLiteral("июл"), 7},  {QStringLiteral("jul"), 7},
        {QStringLiteral("авг"), 8},  {QStringLiteral("aug"), 8},  {QStringLiteral("сен"), 9},
        {QStringLiteral("sep"), 9},  {QStringLiteral("окт"), 10}, {QStringLiteral("oct"), 10},
        {QStringLiteral("ноя"), 11}, {QStringLiteral("nov"), 11}, {QStringLiteral("дек"), 12},
        {QStringLiteral("dec"), 12},
    };
    return months.value(word.left(3), 0);
}

}  // namespace

namespace {

// The first matches of the three date patterns with their groups ("" for a group that did not
// take part); `clock`, `word` and `numeric` stay empty when their pattern does not match.
struct Found {
    QStringList clock, word, numeric;
};

Found byPatterns(const QString& t)
{
    static const QRegularExpression clock(QStringLiteral(R"re((\d{1,2}):(\d{2})(?::(\d{2}))?)re"),
                                          HTML::defaultOptions());
    static const QRegularExpression wordMonth(QStringLiteral(R"re((\d{1,2})\s+([а-яa-z]+)[,\s]+(\d{4})?)re"),
                                              HTML::defaultOptions());
    static const QRegularExpression numeric(QStringLiteral(R"re((\d{1,2})\.(\d{2})\.(\d{2,4}))re"),
                                            HTML::defaultOptions());
    const auto groups = [&](const QRegularExpression& re) {
        const QRegularExpressionMatch m = re.match(t);
        QStringList result;
        if (m.hasMatch()) {
            // Groups that took no part are appended too, so an index in the list is the group's
            // number in the pattern.
            for (int g = 0; g <= re.captureCount(); ++g)
                result.append(m.captured(g));
        }
        return result;
    };
    return {groups(clock), groups(wordMonth), groups(numeric)};
}

// The same matches by hand, for a text of ASCII characters and lower-case Cyrillic letters а-я
// only: there \d is [0-9], \s the ASCII blanks and [а-яa-z] every letter, and none of the
// patterns can backtrack into a different match.
std::optional<Found> byHand(QStringView t)
{
    const qsizetype n = t.size();
    for (const QChar c : t) {
        // Returning nullopt from here means that the text needs byPatterns(), not that it holds no
        // date. The letter ё lies outside the range and sends a text there.
        const char16_t u = c.unicode();
        if (u >= 0x80 && !(u >= 0x0430 && u <= 0x044F))
            return std::nullopt;
    }
    const auto digit = [&](qsizetype i) { return i < n && t[i] >= u'0' && t[i] <= u'9'; };
    const auto is = [&](qsizetype i, char16_t c) { return i < n && t[i] == c; };
    const auto blank = [&](qsizetype i) { return i < n && (t[i] == u' ' || (t[i] >= u'\t' && t[i] <= u'\r')); };
    const auto letter = [&](qsizetype i) {
        return i < n && ((t[i] >= u'a' && t[i] <= u'z') || (t[i] >= u'\u0430' && t[i] <= u'\u044F'));
    };
    const auto text = [&](qsizetype from, qsizetype to) { return t.sliced(from, to - from).toString(); };
    // \d{1,2} at p: its end when one of its two choices lets `next` follow, or -1. A second digit
    // is never what `next` wants, so the choice is forced.
    const auto day = [&](qsizetype p, auto next) -> qsizetype {
        if (!digit(p))
            return -1;
        if (digit(p + 1))
            return next(p + 2) ? p + 2 : -1;
        return next(p + 1) ? p + 1 : -1;
    };

    Found found;
    for (qsizetype p = 0; p < n && found.clock.isEmpty(); ++p) {
        const qsizetype e = day(p, [&](qsizetype i) { return is(i, u':') && digit(i + 1) && digit(i + 2); });
        if (e < 0)
            continue;
        // Seconds count only as a colon with two digits: "10:20:5" matches as "10:20".
        const bool seconds = is(e + 3, u':') && digit(e + 4) && digit(e + 5);
        const qsizetype end = seconds ? e + 6 : e + 3;
        found.clock = {text(p, end), text(p, e), text(e + 1, e + 3), seconds ? text(e + 4, e + 6) : QString()};
    }
    for (qsizetype p = 0; p < n && found.word.isEmpty(); ++p) {
        const qsizetype e = day(p, blank);
        if (e < 0)
            continue;
        qsizetype i = e;
        while (blank(i))
            ++i;
        const qsizetype wordStart = i;
        while (letter(i))
            ++i;
        const qsizetype wordEnd = i;
        if (wordEnd == wordStart || !(is(i, u',') || blank(i)))
            continue;
        while (is(i, u',') || blank(i))
            ++i;
        // In "12 мая, 10:20" the comma and the blank are skipped and "10:2" is not four digits, so
        // the year stays empty and the clock time is not mistaken for one.
        const bool year = digit(i) && digit(i + 1) && digit(i + 2) && digit(i + 3);
        const qsizetype end = year ? i + 4 : i;
        found.word = {text(p, end), text(p, e), text(wordStart, wordEnd), year ? text(i, i + 4) : QString()};
    }
    for (qsizetype p = 0; p < n && found.numeric.isEmpty(); ++p) {
        const qsizetype e = day(p, [&](qsizetype i) { return is(i, u'.'); });
        if (e < 0 || !(digit(e + 1) && digit(e + 2) && is(e + 3, u'.') && digit(e + 4) && digit(e + 5)))
            continue;
        // The year takes two to four digits: "05.03.24" gives "24", "05.03.2024" gives "2024".
        qsizetype end = e + 6;
        while (end < e + 8 && digit(end))
            ++end;
        found.numeric = {text(p, end), text(p, e), text(e + 1, e + 3), text(e + 4, end)};
    }
    return found;
}

// parse() with today's Moscow date worked out by the caller.
std::optional<QDateTime> parseOn(const QString& text, const QDateTime& now, const QDate& today)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<Found> quick = byHand(t);
    const Found found = quick ? *quick : byPatterns(t);

    bool timeOfDay = false;
    int hour = 0, minute = 0, second = 0;
    if (const QStringList& m = found.clock; !m.isEmpty()) {
        const auto h = toInt(m[1]);
        const auto mi = toInt(m[2]);
        if (h && mi) {
            hour = *h;
            minute = *mi;
            second = toInt(m[3]).value_or(0);
            timeOfDay = true;  // out-of-range parts are left to make()
        }
    }

    if ((t.contains(QStringLiteral("сегодня")) || t.contains(QStringLiteral("today"))) && timeOfDay)
        return make(today.year(), today.month(), today.day(), hour, minute, second);
    if ((t.contains(QStringLiteral("вчера")) || t.contains(QStringLiteral("yesterday"))) && timeOfDay) {
        const auto at = make(today.year(), today.month(), today.day(), hour, minute, second);
        if (!at)
            return std::nullopt;
        return at->addSecs(-86400);
    }

    if (const QStringList& m = found.word; !m.isEmpty()) {
        const auto day = toInt(m[1]);
        const int month = monthOf(m[2]);
        if (day && month > 0) {
            int year = today.year();
            const QString yearText = m[3];
            if (const auto y = toInt(yearText); y && *y > 2000)
                year = *y;
            const auto at =
                timeOfDay ? make(year, month, *day, hour, minute, second) : make(year, month, *day, 0, 0, 0);
            if (!at)
                return std::nullopt;
            if (!yearText.isEmpty())
                return at;
            if (now.secsTo(*at) > 172800)
                return make(at->date().addYears(-1), at->time());
            return at;
        }
    }

    if (const QStringList& m = found.numeric; !m.isEmpty()) {
        const auto day = toInt(m[1]);
        const auto month = toInt(m[2]);
        const auto y = toInt(m[3]);
        if (day && month && y) {
            const int year = *y >= 100 ? *y : *y + 2000;
            return timeOfDay ? make(year, *month, *day, hour, minute, second) : make(year, *month, *day, 0, 0, 0);
        }
    }

    if (timeOfDay)
        return make(today.year(), today.month(), today.day(), hour, minute, second);
    return std::nullopt;
}

// Fmt::isoString(at), written by hand where the year has four digits: formatting through a
// pattern costs more than the whole rest of reading a date.
QString isoText(const QDateTime& at)
{
    const qint64 ms = at.toMSecsSinceEpoch();
    const qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const qint64 days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const qint64 inDay = secs - days * 86400;
    // Civil date of a day count since 1970-01-01 in the proleptic Gregorian calendar.
    const qint64 z = days + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const qint64 year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1000 || year > 9999)
        return Fmt::isoString(at);
    char buffer[20];
    const auto digits = [&buffer](int from, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            buffer[from + i] = char('0' + value % 10);
    };
    digits(0, int(year), 4);
    buffer[4] = '-';
    digits(5, month, 2);
    buffer[7] = '-';
    digits(8, day, 2);
    buffer[10] = 'T';
    digits(11, int(inDay / 3600), 2);
    buffer[13] = ':';
    digits(14, int(inDay / 60 % 60), 2);
    buffer[16] = ':';
    digits(17, int(inDay % 60), 2);
    buffer[19] = 'Z';
    return QString::fromLatin1(buffer, 20);
}

}  // namespace

std::optional<QDateTime> parse(const QString& text, const QDateTime& now)
{
    // Today is the Moscow date of now, which may be a day ahead of the UTC one.
    return parseOn(text, now, now.toTimeZone(moscow()).date());
}

PageDates::PageDates(const QDateTime& now)
    : m_now(now), m_today(now.toTimeZone(moscow()).date()), m_nowIso(Fmt::isoString(now))
{
}

QString PageDates::iso(const QString& text)
{
    // The raw text is the key. An unreadable text is stored as well, with now's ISO text, and is
    // not parsed again.
    const auto it = m_seen.constFind(text);
    if (it != m_seen.constEnd())
        return *it;
    const std::optional<QDateTime> at = parseOn(text, m_now, m_today);
    const QString value = at ? isoText(*at) : m_nowIso;
    m_seen.insert(text, value);
    return value;
}

}  // namespace FPMoscow
