#pragma once

#include "model/AppState.h"
#include "theme/Card.h"

class TextLabel;

// How many orders are in each of the five known statuses, with their shares, and the total.
class StatsStatusCard : public Card {
    Q_OBJECT

public:
    explicit StatsStatusCard(QWidget* parent = nullptr);

    void setOrders(const QList<Order>& orders);

    // The shown texts, row by row in the fixed order, for tests.
    QString countText(int row) const;
    QString shareText(int row) const;
    QString totalText() const;

    static constexpr int kWidth = 300;

private:
    struct Row {
        TextLabel* count;
        TextLabel* share;
    };
    QList<Row> m_rows;
    TextLabel* m_total;
};
