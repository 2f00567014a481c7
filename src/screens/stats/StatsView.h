#pragma once

#include "store/StoreTypes.h"

#include <QList>
#include <QWidget>

class AppStore;
class QAbstractButton;
class QButtonGroup;
class ScreenHeader;
class StatCard;
class StatsActivityCard;
class StatsBalanceCard;
class StatsChartCard;
class StatsStatusCard;
class StatsTopLotsCard;

// The statistics screen: a read-only dashboard of the period's revenue and deals, the revenue
// chart, the best-selling lots, the orders by status, the balance and the latest events. The
// chosen period is the screen's own and starts at 30 days on every visit.
class StatsView : public QWidget {
    Q_OBJECT

public:
    explicit StatsView(AppStore& store, QWidget* parent = nullptr);

    int range() const { return m_range; }
    void setRange(int days);

    static inline const QList<int> kRanges = {7, 14, 30};

    ScreenHeader* header() const { return m_header; }
    QAbstractButton* periodButton(int days) const;
    StatCard* revenueCard() const { return m_revenue; }
    StatCard* dealsCard() const { return m_deals; }
    StatCard* averageCard() const { return m_average; }
    StatCard* conversionCard() const { return m_conversion; }
    StatsChartCard* chartCard() const { return m_chart; }
    StatsTopLotsCard* topLotsCard() const { return m_topLots; }
    StatsStatusCard* statusCard() const { return m_status; }
    StatsBalanceCard* balanceCard() const { return m_balance; }
    StatsActivityCard* activityCard() const { return m_activity; }

private:
    void onStateChanged(StateParts parts);
    void refreshPeriod();
    void refreshOrders();

    AppStore& m_store;
    int m_range = 30;
    ScreenHeader* m_header;
    QButtonGroup* m_periods;
    StatCard* m_revenue;
    StatCard* m_deals;
    StatCard* m_average;
    StatCard* m_conversion;
    StatsChartCard* m_chart;
    StatsTopLotsCard* m_topLots;
    StatsStatusCard* m_status;
    StatsBalanceCard* m_balance;
    StatsActivityCard* m_activity;
};
