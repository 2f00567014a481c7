#include "store/LotMatch.h"

#include <QRegularExpression>

namespace LotMatch {

namespace {

// What may follow a lot's title in an order's: ", 3 шт." (the space before "шт." may be a
// no-break space on the page).
bool isPieces(QStringView rest)
{
    static const QRegularExpression pieces(QStringLiteral(R"(^,\s*[0-9]+\s*шт\.?$)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return pieces.match(rest).hasMatch();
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

}  // namespace LotMatch
