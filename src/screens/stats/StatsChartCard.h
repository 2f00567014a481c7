#pragma once

#include "model/AppState.h"
#include "theme/Card.h"

class RevenueChart;

// The revenue chart with its caption and legend, over the period's points.
class StatsChartCard : public Card {
    Q_OBJECT

public:
    explicit StatsChartCard(QWidget* parent = nullptr);

    void setPoints(const QList<StatPoint>& points, int rangeDays);
    RevenueChart* chart() const { return m_chart; }

private:
    RevenueChart* m_chart;
};
