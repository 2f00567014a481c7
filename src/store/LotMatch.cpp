#include "store/LotMatch.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace LotMatch {

namespace {

// What may follow a lot's title in an order's: ", 3 шт." (the space before "шт." may be a
// no-break space on the page).
const QRegularExpression& piecesPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(,\s*([0-9]+)\s*шт\.?$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isPieces(QStringView rest)
{
    const QRegularExpressionMatch match = piecesPattern().match(rest);
    return match.hasMatch() && match.capturedStart() == 0;
}

bool fits(const QString& order, const QString& lot)
{
    if (lot.isEmpty() || !order.startsWith(lot))
        return false;
    return order.size() == lot.size() || isPieces(QStringView(order).sliced(lot.size()));
}

}  // namespace

std::optional<Lot> lotFor(const QString& orderTitle, const QList<Lot>& lots)
{
    const QString title = orderTitle.trimmed();
    std::optional<Lot> found;
    for (const Lot& lot : lots) {
        if (!fits(title, lot.title.trimmed()))
            continue;
        if (found)
            return std::nullopt;  // two lots read the same: no guess
        found = lot;
    }
    return found;
}

qint64 pieces(const QString& orderTitle)
{
    const QRegularExpressionMatch match = piecesPattern().match(orderTitle.trimmed());
    if (!match.hasMatch())
        return 1;
    bool ok = false;
    const qint64 count = match.captured(1).toLongLong(&ok);
    // More pieces than a number holds are more than any queue holds.
    return ok ? std::max<qint64>(1, count) : std::numeric_limits<qint64>::max();
}

}  // namespace LotMatch
