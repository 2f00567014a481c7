#pragma once

#include "model/AppState.h"

#include <QWidget>

class AppStore;
class BulkPriceBar;
class ScreenHeader;
class StatCard;
class StyledButton;

// The block above the lot cards: the screen header with its counts and buttons, the four
// headline figures of the shop, and the bulk price bar.
class LotsOverview : public QWidget {
    Q_OBJECT

public:
    explicit LotsOverview(AppStore& store, QWidget* parent = nullptr);

    // Re-reads the counts and figures from the store.
    void refresh();

    // "N лотов · A активны · D с автовыдачей" over all lots.
    static QString subtitle(const QList<Lot>& lots);

    ScreenHeader* header() const { return m_header; }
    StatCard* revenueCard() const { return m_revenue; }
    StatCard* averageCard() const { return m_average; }
    StatCard* viewsCard() const { return m_views; }
    StatCard* conversionCard() const { return m_conversion; }
    BulkPriceBar* bulkBar() const { return m_bulk; }

private:
    AppStore& m_store;
    ScreenHeader* m_header;
    StyledButton* m_raiseAll;
    StatCard* m_revenue;
    StatCard* m_average;
    StatCard* m_views;
    StatCard* m_conversion;
    BulkPriceBar* m_bulk;
};
