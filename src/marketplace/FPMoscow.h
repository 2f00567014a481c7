#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The marketplace writes its dates in Russian (or English), in Moscow time, often without a year.
namespace FPMoscow {

// "сегодня, 10:20", "вчера, 23:59", "12 мая, 10:20", "3 января 2023, 14:00", "05.03.24", "14:05".
// "now" decides today, the current year, and whether a yearless date belongs to last year.
std::optional<QDateTime> parse(const QString& text, const QDateTime& now);

// The dates of one page against one "now", as the records keep them: the ISO text of
// parse(text, now), or of now when that gives nothing. Today is worked out once, and a text the
// page repeats is read once.
class PageDates {
public:
    explicit PageDates(const QDateTime& now);
    QString iso(const QString& text);

private:
    QDateTime m_now;
    QDate m_today;
    QString m_nowIso;
    QHash<QString, QString> m_seen;
};

}  // namespace FPMoscow
