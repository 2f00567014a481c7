#pragma once

#include "model/AppState.h"
#include "store/StoreTypes.h"

#include <QMap>
#include <QWidget>

class AppStore;
class QButtonGroup;
class ScreenHeader;
class StyledButton;
class TextLabel;

// The block above the orders table: the screen header with the turnover of the listed orders and
// its two buttons, and the filter bar with a chip per filter and the revenue after the fee.
class OrdersOverview : public QWidget {
    Q_OBJECT

public:
    explicit OrdersOverview(AppStore& store, QWidget* parent = nullptr);

    // Re-reads the counts, figures and the chosen filter from the store.
    void refresh();

    // The turnover: prices of the listed orders that were not refunded; fees are not subtracted.
    static double sum(const QList<Order>& orders);
    // "N записей · оборот X · комиссия FunPay 10%" over the listed orders.
    static QString subtitle(const QList<Order>& orders);
    // "Выручка после комиссии: " with the turnover less a flat 10 %.
    static QString revenueText(const QList<Order>& orders);
    // How many of all orders a filter lists, whatever filter is chosen now.
    static qint64 count(const QList<Order>& all, OrderFilter filter);
    static QString label(OrderFilter filter);

    ScreenHeader* header() const { return m_header; }
    StyledButton* chip(OrderFilter filter) const { return m_chips.value(filter); }
    TextLabel* revenueLabel() const { return m_revenue; }
    // The controls in the order the keyboard visits them: header buttons, then the chips.
    QList<QWidget*> focusOrder() const;

private:
    AppStore& m_store;
    ScreenHeader* m_header;
    StyledButton* m_export;
    StyledButton* m_raiseAll;
    QButtonGroup* m_chipGroup;
    QMap<OrderFilter, StyledButton*> m_chips;
    TextLabel* m_revenue;
};
