#include "store/LotMatch.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// The title without a trailing ", 3 шт." (the space before "шт." may be a no-break space on the
// page); none when there is no such ending.
std::optional<QString> withoutPieces(const QString& title)
{
    static const QRegularExpression pieces(QStringLiteral(R"(^(.+?),\s*[0-9]+\s*шт\.?$)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // Most titles end otherwise: no pattern for them, thousands of orders are matched at a time.
    if (!title.endsWith(QStringLiteral("шт")) && !title.endsWith(QStringLiteral("шт.")))
        return std::nullopt;
    const QRegularExpressionMatch match = pieces.match(title);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// What may follow a lot's title in an order's: ", 3 шт." (the space before "шт." may be a
// no-break space on the page).
const QRegularExpression& piecesPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(,\s*([0-9]+)\s*шт\.?$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

}  // namespace

LotMatch::LotMatch(const QList<Lot>& lots)
{
    for (const Lot& lot : lots) {
        const QString title = lot.title.trimmed();
        if (!title.isEmpty())
            m_byTitle[title].append(&lot);
    }
}

std::optional<Lot> LotMatch::lotFor(const QString& orderTitle) const
{
    const QString title = orderTitle.trimmed();
    QList<const Lot*> fitting = m_byTitle.value(title);
    if (const std::optional<QString> stem = withoutPieces(title))
        fitting += m_byTitle.value(*stem);
    // Two lots that read the same: no guess.
    if (fitting.size() != 1)
        return std::nullopt;
    return *fitting.constFirst();
}

std::optional<Lot> LotMatch::lotFor(const QString& orderTitle, const QList<Lot>& lots)
{
    return LotMatch(lots).lotFor(orderTitle);
}

qint64 LotMatch::pieces(const QString& orderTitle)
{
    const QRegularExpressionMatch match = piecesPattern().match(orderTitle.trimmed());
    if (!match.hasMatch())
        return 1;
    bool ok = false;
    const qint64 count = match.captured(1).toLongLong(&ok);
    // More pieces than a number holds are more than any queue holds.
    return ok ? std::max<qint64>(1, count) : std::numeric_limits<qint64>::max();
}
