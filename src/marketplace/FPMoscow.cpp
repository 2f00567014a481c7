#include "marketplace/FPMoscow.h"

#include "marketplace/HTML.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

namespace FPMoscow {
namespace {

QTimeZone moscow()
{
    static const QTimeZone zone = [] {
        QTimeZone z("Europe/Moscow");
        return z.isValid() ? z : QTimeZone::systemTimeZone();
    }();
    return zone;
}

std::optional<int> toInt(const QString& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Out-of-range parts are refused rather than rolled over: the marketplace never sends them.
std::optional<QDateTime> make(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime result(date, time, moscow());
    if (!result.isValid())
        return std::nullopt;
    return result;
}

int monthOf(const QString& word)
{
    static const QHash<QString, int> months = {
        {QStringLiteral("янв"), 1}, {QStringLiteral("jan"), 1},  {QStringLiteral("фев"), 2},
        {QStringLiteral("feb"), 2}, {QStringLiteral("мар"), 3},  {QStringLiteral("mar"), 3},
        {QStringLiteral("апр"), 4}, {QStringLiteral("apr"), 4},  {QStringLiteral("май"), 5},
        {QStringLiteral("мая"), 5}, {QStringLiteral("may"), 5},  {QStringLiteral("июн"), 6},
        {QStringLiteral("jun"), 6}, {QStringLiteral("июл"), 7},  {QStringLiteral("jul"), 7},
        {QStringLiteral("авг"), 8}, {QStringLiteral("aug"), 8},  {QStringLiteral("сен"), 9},
        {QStringLiteral("sep"), 9}, {QStringLiteral("окт"), 10}, {QStringLiteral("oct"), 10},
        {QStringLiteral("ноя"), 11}, {QStringLiteral("nov"), 11}, {QStringLiteral("дек"), 12},
        {QStringLiteral("dec"), 12},
    };
    return months.value(word.left(3), 0);
}

}  // namespace

std::optional<QDateTime> parse(const QString& text, const QDateTime& now)
{
    static const QRegularExpression clock(QStringLiteral(R"re((\d{1,2}):(\d{2})(?::(\d{2}))?)re"), HTML::defaultOptions());
    static const QRegularExpression wordMonth(
        QStringLiteral(R"re((\d{1,2})\s+([а-яa-z]+)[,\s]+(\d{4})?)re"), HTML::defaultOptions());
    static const QRegularExpression numeric(QStringLiteral(R"re((\d{1,2})\.(\d{2})\.(\d{2,4}))re"), HTML::defaultOptions());

    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return std::nullopt;

    const QDate today = now.toTimeZone(moscow()).date();

    bool timeOfDay = false;
    int hour = 0, minute = 0, second = 0;
    if (const QRegularExpressionMatch m = clock.match(t); m.hasMatch()) {
        const auto h = toInt(m.captured(1));
        const auto mi = toInt(m.captured(2));
        if (h && mi) {
            hour = *h;
            minute = *mi;
            second = toInt(m.captured(3)).value_or(0);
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

    if (const QRegularExpressionMatch m = wordMonth.match(t); m.hasMatch()) {
        const auto day = toInt(m.captured(1));
        const int month = monthOf(m.captured(2));
        if (day && month > 0) {
            int year = today.year();
            const QString yearText = m.captured(3);
            if (const auto y = toInt(yearText); y && *y > 2000)
                year = *y;
            const auto at = timeOfDay ? make(year, month, *day, hour, minute, second) : make(year, month, *day, 0, 0, 0);
            if (!at)
                return std::nullopt;
            if (!yearText.isEmpty())
                return at;
            if (now.secsTo(*at) > 172800) {
                const QDateTime earlier(at->date().addYears(-1), at->time(), moscow());
                if (!earlier.isValid())
                    return std::nullopt;
                return earlier;
            }
            return at;
        }
    }

    if (const QRegularExpressionMatch m = numeric.match(t); m.hasMatch()) {
        const auto day = toInt(m.captured(1));
        const auto month = toInt(m.captured(2));
        const auto y = toInt(m.captured(3));
        if (day && month && y) {
            const int year = *y >= 100 ? *y : *y + 2000;
            return timeOfDay ? make(year, *month, *day, hour, minute, second) : make(year, *month, *day, 0, 0, 0);
        }
    }

    if (timeOfDay)
        return make(today.year(), today.month(), today.day(), hour, minute, second);
    return std::nullopt;
}

}  // namespace FPMoscow
