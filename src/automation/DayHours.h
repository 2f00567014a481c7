#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The hours a seller types on the automation screen ("10:00", "23:00"), on the machine's clock.
// A range may wrap past midnight ("23:00"–"10:00"); from equal to to is the whole day.
namespace DayHours {

// Minutes since midnight of "H:mm" or "HH:mm"; none for anything else.
std::optional<int> minuteOf(const QString& text);
// Whether the local time of `at` lies in from–to (from included, to not). Unreadable ends give
// `unreadable`.
bool contains(const QString& from, const QString& to, const QDateTime& at, bool unreadable);
// When the stretch of from–to that `at` lies in began, in the machine's zone; none when `at`
// lies outside it or an end is unreadable. One away period is one such stretch.
std::optional<QDateTime> periodStart(const QString& from, const QString& to, const QDateTime& at);

}  // namespace DayHours
