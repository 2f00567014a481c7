#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Reading the state's date texts and writing the Russian texts the screens show.
// Every function is total: unreadable input gives an empty text (or nothing), never a failure.
namespace Fmt {

// ISO 8601 with or without fractional seconds (a zone designator is required), or a plain
// "yyyy-MM-dd" day read as local midnight.
std::optional<QDateTime> parse(const QString& text);
// The same instant as milliseconds since the epoch; for sorting many texts quickly.
std::optional<qint64> parseMSecs(const QString& text);
// Milliseconds for ordering: an unreadable text is the most distant past.
qint64 sortKey(const QString& text);

// The form every time the program writes takes: UTC, whole seconds, trailing "Z".
QString isoString(const QDateTime& time);
QString nowIso();

QString chatTime(const QString& text);
QString time(const QString& text);
QString relative(const QString& text);
QString dayShort(const QString& text);
QString money(double amount);
QString integer(qint64 n);

// Digits grouped in threes with a plain space.
QString groupDigits(qint64 n);

// The Russian noun form that follows the number n: `one` for 1, 21, 101 (лот), `few` for 2–4,
// 22–24 (лота), `many` for 0, 5–20, 25–30, 111–114 (лотов).
QString plural(qint64 n, const QString& one, const QString& few, const QString& many);
// The number and its noun, as the texts write counts: "1 лот", "4 лота", "12 лотов".
QString count(qint64 n, const QString& one, const QString& few, const QString& many);
// An age as a phrase of its own: relative() with " назад" after a number of minutes, hours or
// days ("5 мин назад"); "только что" and "вчера" stand alone, an unreadable date gives nothing.
QString ago(const QString& text);
// At most `limit` user-perceived characters, ending in "…" when something was cut.
QString cut(const QString& text, int limit);

}  // namespace Fmt
