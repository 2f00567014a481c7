#pragma once

#include "model/AppState.h"

#include <QAbstractListModel>

namespace RowMoves {
struct Step;
}

class AppStore;

// The orders screen as one flat list: the overview block (header and filter bar) on top, then the
// table card (its column titles, one row per listed order or the empty text) and the bottom margin.
// The rows are the store's filtered list itself, shared rather than copied, and keep their identity
// across store changes: a status change repaints one row, and a filter switch leaves the overview
// (and the chip that has focus) in place.
class OrdersModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { Overview, ColumnHeader, Order, Empty, Spacer };

    enum Role {
        KindRole = Qt::UserRole + 1,
        OrderIdRole,
    };

    // What a refresh did to the rows, so the view knows whether its geometry moved.
    enum class Change { None, Data, Structure };

    // Up to this many changed rows are announced one by one; more as one range. Rows that come,
    // go or move are announced step by step up to this many steps; more replace the rows.
    static constexpr int kRowwiseChanges = 16;
    static constexpr qreal kBottomMargin = 22;
    static constexpr int kFirstOrderRow = 2;

    explicit OrdersModel(AppStore& store, QObject* parent = nullptr);

    // Re-reads the store's filtered orders.
    Change sync();

    Kind kind(int row) const;
    bool isOrder(int row) const
    {
        return !m_collapsed && row >= kFirstOrderRow && row < kFirstOrderRow + m_orders.size();
    }
    // The order shown in `row`; only for order rows.
    const ::Order& order(int row) const { return m_orders.at(row - kFirstOrderRow); }
    // A rule goes under every order row but the last one's; a row that shares the last order's id
    // counts as the last one too.
    bool ruleBelow(int row) const;
    // The card's rounded bottom ends with this row.
    bool isLast(int row) const;
    int rowOf(const QString& orderId) const;  // the first row showing that order, or -1
    const QList<::Order>& orders() const { return m_orders; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static int rowsFor(const QList<::Order>& orders);
    static QStringList keysOf(const QList<::Order>& orders);
    void apply(const RowMoves::Step& step, const QList<::Order>& next);

    AppStore& m_store;
    QList<::Order> m_orders;
    // Between taking the old rows away and putting the new ones in, only the overview row is there.
    bool m_collapsed = false;
};
