#pragma once

#include "model/AppState.h"
#include "theme/Card.h"

class QVBoxLayout;
class StatsSalesBar;

// The best-selling lots: each lot's title and sales, over a bar of its share of the best seller.
class StatsTopLotsCard : public Card {
    Q_OBJECT

public:
    explicit StatsTopLotsCard(QWidget* parent = nullptr);

    void setLots(const QList<Lot>& lots);
    // The entries shown, best first, and their bars.
    const QList<Lot>& shown() const { return m_shown; }
    QList<StatsSalesBar*> bars() const;

private:
    QVBoxLayout* m_entries;
    QList<Lot> m_shown;
};
