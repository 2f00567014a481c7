#include "store/LiveMerge.h"

#include "store/LotMatch.h"

#include <QHash>
#include <QSet>

namespace LiveMerge {

namespace {

// The orders reader names an order's own page where a lot would go; that is no lot.
bool isMatchedLot(const QString& lotId)
{
    return !lotId.isEmpty() && !lotId.startsWith(QStringLiteral("/orders/"));
}

template <typename Record> QHash<QString, const Record*> byId(const QList<Record>& records)
{
    QHash<QString, const Record*> index;
    for (const Record& record : records)
        if (!index.contains(record.id))
            index.insert(record.id, &record);
    return index;
}

}  // namespace

QList<Lot> lots(const QList<Lot>& fresh, const QList<Lot>& known)
{
    const QHash<QString, const Lot*> index = byId(known);
    QList<Lot> merged;
    merged.reserve(fresh.size());
    for (const Lot& read : fresh) {
        const Lot* before = index.value(read.id);
        if (!before) {
            merged.append(read);
            continue;
        }
        // The known lot with what the page says of it; everything else (the key-issuing mark, the
        // figures the page does not give) is the client's and stays.
        Lot lot = *before;
        lot.node = read.node;
        lot.game = read.game;
        lot.title = read.title;
        lot.price = read.price;
        lot.amount = read.amount;
        lot.active = read.active;
        merged.append(lot);
    }
    return merged;
}

Order order(const Order& fresh, const Order* known, const LotMatch& lots)
{
    // The known order with what the page says of it: the rest (a review, its answer, the time
    // first read when the page gives none) is the client's and stays.
    Order merged = known ? *known : fresh;
    merged.title = fresh.title;
    merged.price = fresh.price;
    merged.fee = fresh.fee;
    merged.buyer = fresh.buyer;
    merged.status = fresh.status;
    if (fresh.review)
        merged.review = fresh.review;
    if (const std::optional<Lot> lot = lots.lotFor(fresh.title)) {
        merged.lotId = lot->id;
        merged.game = lot->game;
    } else if (known && isMatchedLot(known->lotId)) {
        // The lot may have gone from the shop, or a second one may read the same now: the match
        // made earlier still says what was sold.
        merged.lotId = known->lotId;
        merged.game = known->game;
    } else {
        merged.lotId.clear();
        merged.game.clear();
    }
    return merged;
}

QList<Order> connectedOrders(const QList<Order>& fresh, const QList<Order>& known, const QList<Lot>& lots)
{
    const QHash<QString, const Order*> index = byId(known);
    const LotMatch match(lots);
    QList<Order> merged;
    merged.reserve(fresh.size());
    for (const Order& o : fresh)
        merged.append(order(o, index.value(o.id), match));
    return merged;
}

OrderChanges orders(const QList<Order>& known, const QList<Order>& fresh, const QList<Lot>& lots)
{
    OrderChanges changes;
    changes.merged = known;
    const LotMatch match(lots);
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < known.size(); ++i)
        if (!at.contains(known.at(i).id))
            at.insert(known.at(i).id, i);
    QSet<QString> seen;
    for (const Order& o : fresh) {
        if (seen.contains(o.id))
            continue;  // one reading lists an order once
        seen.insert(o.id);
        const auto place = at.constFind(o.id);
        if (place == at.cend()) {
            changes.added.append(order(o, nullptr, match));
            continue;
        }
        Order& stored = changes.merged[*place];
        const Order before = stored;
        stored = order(o, &before, match);
        if (stored.status != before.status)
            changes.statusChanged.append({before, stored});
    }
    changes.merged = changes.added + changes.merged;
    return changes;
}

}  // namespace LiveMerge
