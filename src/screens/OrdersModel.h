#pragma once

#include "model/AppState.h"

#include <QAbstractListModel>

class AppStore;

// The orders screen as one flat list: the overview block (header and filter bar) on top, then the
// table card (its column titles, one row per listed order or the empty text) and the bottom margin.
// Items keep their identity across store changes, so a status change repaints one row and a
// filter switch leaves the overview (and the chip that has focus) in place.
class OrdersModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind { Overview, ColumnHeader, Order, Empty, Spacer };

    struct Entry {
        Kind kind = Kind::Spacer;
        QString key;  // identity across refreshes
        ::Order order;
        bool ruleBelow = false;
        bool last = false;

        bool operator==(const Entry&) const = default;
    };

    enum Role {
        KindRole = Qt::UserRole + 1,
        OrderIdRole,
    };

    // What a refresh did to the rows, so the view knows whether its geometry moved.
    enum class Change { None, Data, Structure };

    // Up to this many changed rows are announced one by one; more as one range.
    static constexpr int kRowwiseChanges = 16;
    static constexpr qreal kBottomMargin = 22;

    explicit OrdersModel(AppStore& store, QObject* parent = nullptr);

    // Re-reads the store's filtered orders.
    Change sync();
    static QList<Entry> entriesFor(const QList<::Order>& orders);

    const Entry& entry(int row) const { return m_entries.at(row); }
    bool isOrder(int row) const { return row >= 0 && row < m_entries.size() && m_entries.at(row).kind == Kind::Order; }
    int rowOf(const QString& orderId) const;  // the first row showing that order, or -1
    int firstOrderRow() const { return 2; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    AppStore& m_store;
    QList<Entry> m_entries;
};
