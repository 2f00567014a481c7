#pragma once

#include "store/StoreTypes.h"

#include <QWidget>

class AppStore;
class OrdersList;
class OrdersModel;
class OrdersOverview;

// The orders screen: the seller's orders as a table under the turnover and the filter chips. It
// keeps nothing of its own but the hover and keyboard row; the filter, the open order and every
// action go through the store, and every store change is mirrored in place.
class OrdersView : public QWidget {
    Q_OBJECT

public:
    explicit OrdersView(AppStore& store, QWidget* parent = nullptr);

    OrdersList* list() const { return m_list; }
    OrdersModel* model() const { return m_model; }
    OrdersOverview* overview() const { return m_overview; }

private:
    void onStateChanged(StateParts parts);
    void syncRows();

    AppStore& m_store;
    OrdersModel* m_model;
    OrdersOverview* m_overview;
    OrdersList* m_list;
};
