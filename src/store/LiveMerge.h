#pragma once

#include "model/AppState.h"

class LotMatch;

#include <QList>
#include <QPair>

// How what the marketplace says meets what only the client knows. A reading replaces the
// marketplace's fields of a known lot or order and keeps all the rest: a lot's key-issuing mark,
// its views, sales and raise time; an order's review with its answer, and the lot it was matched
// to. A field added to the records later is the client's unless it is named here.
namespace LiveMerge {

// The lots as read, each carrying the client's fields of the known lot with its id.
QList<Lot> lots(const QList<Lot>& fresh, const QList<Lot>& known);

// One order as read, with the client's fields of `known` (the same order as stored, if any)
// and the lot its title names.
Order order(const Order& fresh, const Order* known, const LotMatch& lots);

// The orders of a connection: the page's list, each with what the client knew of it.
QList<Order> connectedOrders(const QList<Order>& fresh, const QList<Order>& known, const QList<Lot>& lots);

struct OrderChanges {
    QList<Order> merged;                       // new orders first, in page order, then the known ones
    QList<Order> added;                        // in page order
    QList<QPair<Order, Order>> statusChanged;  // before, after
};
// A re-read while connected: known orders updated in place, new ones in front, and orders the
// page no longer lists kept (the page shows the recent ones only).
OrderChanges orders(const QList<Order>& known, const QList<Order>& fresh, const QList<Lot>& lots);

}  // namespace LiveMerge
