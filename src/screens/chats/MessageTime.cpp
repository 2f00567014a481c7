/*
 * Turns a stored time text into a local calendar day or a clock text by integer arithmetic on
 * milliseconds. Both go through one step that shifts the parsed instant by a cached zone offset,
 * and both pass an unreadable text on as an empty result.
 */
#include "screens/chats/MessageTime.h"

#include "model/Fmt.h"

#include <QDateTime>
#include <QHash>

namespace {

constexpr qint64 kHourMs = 3600LL * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;

// Rounds down where plain division rounds toward zero: -1 ms over a day gives -1, not 0, so times
// before 1970 fall on the right day.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Milliseconds since the epoch moved into local wall-clock time.
std::optional<qint64> localMs(const QString& at)
{
    const std::optional<qint64> ms = Fmt::parseMSecs(at);
    if (!ms)
        return std::nullopt;
    // Only the interface thread reads message times; the cache never needs a lock.
    static QHash<qint64, qint64> offsetByHour;
    const qint64 hour = floorDiv(*ms, kHourMs);
    auto found = offsetByHour.constFind(hour);
    if (found == offsetByHour.constEnd()) {
        // Past 100000 distinct hours the whole cache is dropped and refills on demand.
        if (offsetByHour.size() > 100000)
            offsetByHour.clear();
        const qint64 offset = QDateTime::fromMSecsSinceEpoch(hour * kHourMs, Qt::LocalTime).offsetFromUtc() * 1000LL;
        found = offsetByHour.insert(hour, offset);
    }
    return *ms + found.value();
}

} // namespace

namespace MessageTime {

std::optional<QDate> localDay(const QString& at)
{
    const std::optional<qint64> local = localMs(at);
    if (!local)
        return std::nullopt;
    return QDate(1970, 1, 1).addDays(floorDiv(*local, kDayMs));
}

QString clock(const QString& at)
{
    const std::optional<qint64> local = localMs(at);
    if (!local)
        return {};
    // The floored day keeps the remainder between 0 and 86399999: 45300000 is 755 minutes, shown
    // as 12:35.
    const qint64 ofDay = *local - floorDiv(*local, kDayMs) * kDayMs;
    const int minutes = int(ofDay / 60000);
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

} // namespace MessageTime
