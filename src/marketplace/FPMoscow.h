#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The marketplace writes its dates in Russian (or English), in Moscow time, often without a year.
namespace FPMoscow {

// "сегодня, 10:20", "вчера, 23:59", "12 мая, 10:20", "3 января 2023, 14:00", "05.03.24", "14:05".
// "now" decides today, the current year, and whether a yearless date belongs to last year.
std::optional<QDateTime> parse(const QString& text, const QDateTime& now);

}  // namespace FPMoscow
