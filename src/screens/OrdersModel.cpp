/*
 * Flattens the store's orders into table rows and tells attached views what moved when those
 * orders change. entriesFor builds a whole row list from the orders alone; the constructor keeps
 * the first list, and sync compares a fresh one with it by key. Equal keys lead to dataChanged for
 * rows whose content differs, while any other outcome replaces everything below row 0. The model
 * connects to no store signal, so sync has to be called after a change.
 */
#include "screens/OrdersModel.h"

#include "screens/OrdersRow.h"
#include "store/AppStore.h"

#include <QHash>

#include <algorithm>

OrdersModel::OrdersModel(AppStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store)
{
    m_entries = entriesFor(m_store.orders());
}

QList<OrdersModel::Entry> OrdersModel::entriesFor(const QList<::Order>& orders)
{
    QList<Entry> entries;
    // Four covers the empty list: overview, columns, empty text and gap. With orders there are
    // three fixed rows, so 5 orders make 8 entries.
    entries.reserve(orders.size() + 4);
    Entry overview;
    overview.kind = Kind::Overview;
    overview.key = QStringLiteral("overview");
    entries.append(overview);

    Entry columns;
    columns.kind = Kind::ColumnHeader;
    columns.key = QStringLiteral("columns");
    entries.append(columns);

    if (orders.isEmpty()) {
        Entry empty;
        empty.kind = Kind::Empty;
        empty.key = QStringLiteral("empty");
        empty.last = true;
        entries.append(empty);
    }

    // The rule goes under every row but the last one's; a row that shares the last order's id
    // counts as the last one too.
    const QString lastId = orders.isEmpty() ? QString() : orders.constLast().id;
    QHash<QString, int> seen;
    seen.reserve(orders.size());
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const ::Order& order = orders.at(i);
        Entry row;
        row.kind = Kind::Order;
        // operator[] starts a new id at 0, so ids A, B, A give 0, 0, 1 and the third row's key
        // ends in 1. Without that number both A rows would share a key.
        const int occurrence = seen[order.id]++;
        row.key = QStringLiteral("order\x1f") + order.id;
        if (occurrence > 0)
            row.key += QLatin1Char('\x1f') + QString::number(occurrence);
        row.order = order;
        row.ruleBelow = order.id != lastId;
        // Goes by position, unlike ruleBelow: for ids A, B, A the first and third rows both lose
        // the rule, but just the third is last.
        row.last = i == orders.size() - 1;
        entries.append(row);
    }

    Entry gap;
    gap.kind = Kind::Spacer;
    gap.key = QStringLiteral("gap");
    entries.append(gap);
    return entries;
}

OrdersModel::Change OrdersModel::sync()
{
    QList<Entry> next = entriesFor(m_store.orders());
    // Keys are compared in order, so a reordering counts as new structure. The size test comes
    // first because std::equal takes its length from next and would run past a shorter m_entries.
    const bool sameRows =
        next.size() == m_entries.size() && std::equal(next.cbegin(), next.cend(), m_entries.cbegin(),
                                                      [](const Entry& a, const Entry& b) { return a.key == b.key; });
    if (sameRows) {
        QList<int> changed;
        for (int row = 0; row < next.size(); ++row)
            if (!(next.at(row) == m_entries.at(row)))
                changed.append(row);
        if (changed.isEmpty())
            return Change::None;
        // The new rows are in place before a signal goes out, because views read data() back while
        // handling dataChanged.
        m_entries = std::move(next);
        // One changed status repaints its row, not the whole table.
        if (changed.size() <= kRowwiseChanges) {
            for (const int row : std::as_const(changed))
                Q_EMIT dataChanged(index(row), index(row));
        } else {
            Q_EMIT dataChanged(index(changed.constFirst()), index(changed.constLast()));
        }
        return Change::Data;
    }

    // The overview row stays, so its widget (and the focus inside it) survives; the rows below it
    // are replaced.
    const int oldCount = int(m_entries.size());
    if (oldCount > 1) {
        beginRemoveRows(QModelIndex(), 1, oldCount - 1);
        m_entries.resize(1);
        endRemoveRows();
    }
    if (next.size() > 1) {
        // The last row number is worked out before next is moved from. Row 0 is overwritten
        // without a signal, as entriesFor builds it the same each time.
        beginInsertRows(QModelIndex(), 1, int(next.size()) - 1);
        m_entries = std::move(next);
        endInsertRows();
    }
    return Change::Structure;
}

int OrdersModel::rowOf(const QString& orderId) const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row).kind == Kind::Order && m_entries.at(row).order.id == orderId)
            return row;
    return -1;
}

int OrdersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant OrdersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry& e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return e.kind == Kind::Order ? e.order.title : QVariant();
    case Qt::AccessibleTextRole:
        if (e.kind == Kind::Order)
            return OrdersRow::accessibleText(e.order);
        if (e.kind == Kind::Empty)
            return QStringLiteral("Нет сделок в этом фильтре");
        return {};
    case KindRole: return int(e.kind);
    case OrderIdRole: return e.kind == Kind::Order ? QVariant(e.order.id) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags OrdersModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return Qt::NoItemFlags;
    if (m_entries.at(index.row()).kind == Kind::Order)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}
