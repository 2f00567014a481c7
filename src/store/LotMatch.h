#pragma once

#include "model/AppState.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Which of the seller's lots an order is for. The marketplace's order list names the lot only by
// its title, so that is what decides: the lot's title itself, or the title followed by ", N шт."
// for N pieces. An order that fits no lot, or more than one, is for none.
class LotMatch {
public:
    // Indexes the lots by title once, so matching many orders stays linear.
    explicit LotMatch(const QList<Lot>& lots);

    std::optional<Lot> lotFor(const QString& orderTitle) const;

    static std::optional<Lot> lotFor(const QString& orderTitle, const QList<Lot>& lots);
    // How many pieces an order is for: N of a trailing ", N шт.", else 1.
    static qint64 pieces(const QString& orderTitle);

private:
    QHash<QString, QList<const Lot*>> m_byTitle;
};
