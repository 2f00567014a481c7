#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Local days and clock times of message times, for long histories. Converting every message to
// local time through the toolkit asks the system for its zone each time (a file lookup); the
// offset from UTC only changes on whole hours, so it is looked up once per hour and kept.
namespace MessageTime {

// The local calendar day of a stored time text; none when the text cannot be read.
std::optional<QDate> localDay(const QString& at);
// "HH:mm" in local time, or empty for an unreadable text.
QString clock(const QString& at);

} // namespace MessageTime
