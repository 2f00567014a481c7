#include "screens/orders/OrdersModel.h"

#include "screens/orders/OrdersDelegate.h"
#include "screens/orders/OrdersRow.h"
#include "widgets/RowMoves.h"
#include "store/AppStore.h"

#include <QHash>

#include <algorithm>

OrdersModel::OrdersModel(AppStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_orders(store.orders())
{
}

int OrdersModel::rowsFor(const QList<::Order>& orders)
{
    // Overview, column titles, the orders or the empty text, the bottom margin.
    return kFirstOrderRow + int(std::max<qsizetype>(orders.size(), 1)) + 1;
}

OrdersModel::Kind OrdersModel::kind(int row) const
{
    if (row == 0)
        return Kind::Overview;
    if (row == 1)
        return Kind::ColumnHeader;
    if (isOrder(row))
        return Kind::Order;
    if (row == kFirstOrderRow && m_orders.isEmpty() && !m_collapsed)
        return Kind::Empty;
    return Kind::Spacer;
}

bool OrdersModel::ruleBelow(int row) const
{
    return isOrder(row) && order(row).id != m_orders.constLast().id;
}

bool OrdersModel::isLast(int row) const
{
    return kind(row) == Kind::Empty || (isOrder(row) && row == kFirstOrderRow + m_orders.size() - 1);
}

OrdersModel::Change OrdersModel::sync()
{
    QList<::Order> next = m_store.orders();
    if (next.isSharedWith(m_orders))
        return Change::None;

    bool sameRows = next.size() == m_orders.size();
    for (qsizetype i = 0; sameRows && i < next.size(); ++i)
        sameRows = next.at(i).id == m_orders.at(i).id;
    if (sameRows) {
        const QList<int> changed = RowMoves::changedRows(m_orders, next, kFirstOrderRow);
        m_orders = std::move(next);
        if (changed.isEmpty())
            return Change::None;
        // One changed status repaints its row, not the whole table.
        RowMoves::reportChanged(*this, changed, kRowwiseChanges);
        return Change::Data;
    }

    // An order that left the filter, or a new one from the marketplace, moves only its own row: the
    // selected order, the keyboard's row and the scroll position stay where they were.
    if (!m_orders.isEmpty() && !next.isEmpty()) {
        if (const auto steps = RowMoves::plan(keysOf(m_orders), keysOf(next), kRowwiseChanges)) {
            for (const RowMoves::Step& step : *steps)
                apply(step, next);
            const QList<int> changed = RowMoves::changedRows(m_orders, next, kFirstOrderRow);
            m_orders = std::move(next);
            RowMoves::reportChanged(*this, changed);
            return Change::Structure;
        }
    }

    // Too much changed to be worth telling row by row (a filter switch). The overview row stays, so
    // its widget (and the focus inside it) survives; the rows below it are replaced.
    beginRemoveRows(QModelIndex(), 1, rowCount() - 1);
    m_collapsed = true;
    endRemoveRows();
    beginInsertRows(QModelIndex(), 1, rowsFor(next) - 1);
    m_orders = std::move(next);
    m_collapsed = false;
    endInsertRows();
    return Change::Structure;
}

QStringList OrdersModel::keysOf(const QList<::Order>& orders)
{
    // An id listed twice gets one key per occurrence, so every row has a key of its own.
    QStringList keys;
    keys.reserve(orders.size());
    QHash<QString, int> seen;
    for (const ::Order& order : orders)
        keys.append(order.id + QLatin1Char('\x1f') + QString::number(seen[order.id]++));
    return keys;
}

void OrdersModel::apply(const RowMoves::Step& step, const QList<::Order>& next)
{
    const int first = kFirstOrderRow + step.row;
    switch (step.kind) {
    case RowMoves::Step::Kind::Remove:
        beginRemoveRows(QModelIndex(), first, first + step.count - 1);
        m_orders.remove(step.row, step.count);
        endRemoveRows();
        break;
    case RowMoves::Step::Kind::Move:
        beginMoveRows(QModelIndex(), first, first, QModelIndex(), kFirstOrderRow + step.before);
        m_orders.move(step.row, RowMoves::movedTo(step));
        endMoveRows();
        break;
    case RowMoves::Step::Kind::Insert:
        beginInsertRows(QModelIndex(), first, first + step.count - 1);
        m_orders = m_orders.mid(0, step.row) + next.mid(step.row, step.count) + m_orders.mid(step.row);
        endInsertRows();
        break;
    }
}

int OrdersModel::rowOf(const QString& orderId) const
{
    for (qsizetype i = 0; i < m_orders.size(); ++i)
        if (m_orders.at(i).id == orderId)
            return kFirstOrderRow + int(i);
    return -1;
}

int OrdersModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_collapsed ? 1 : rowsFor(m_orders);
}

QVariant OrdersModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const Kind k = kind(row);
    switch (role) {
    case Qt::DisplayRole: return k == Kind::Order ? QVariant(order(row).title) : QVariant();
    case Qt::AccessibleTextRole:
        if (k == Kind::Order)
            return OrdersRow::accessibleText(order(row));
        if (k == Kind::Empty)
            return OrdersDelegate::emptyText();
        return {};
    case KindRole: return int(k);
    case OrderIdRole: return k == Kind::Order ? QVariant(order(row).id) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags OrdersModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    if (isOrder(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}
