/*
 * Builds the revenue chart card once, with the heading on the left and the legend on the right
 * above the chart, then feeds the chart from the state's points. Each call to setPoints turns the
 * stored points into a new series of time and revenue, and hands it over with the length of the
 * period.
 */
#include "screens/stats/StatsChartCard.h"

#include "common/Clock.h"
#include "model/Fmt.h"
#include "theme/Fonts.h"
#include "theme/RevenueChart.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatsChartCard::StatsChartCard(QWidget* parent) : Card(16, 14, false, parent)
{
    setObjectName(QStringLiteral("statsChartCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);  // the card's own margins are the padding
    column->setSpacing(12);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextLabel(QStringLiteral("Динамика выручки"), Fonts::text(13, QFont::DemiBold)));
    titles->addWidget(new TextLabel(QStringLiteral("Сумма после вычета комиссии, ₽"),
                                    Fonts::text(9.5), Palette::Role::textMuted));
    auto* legend = new QHBoxLayout;
    legend->setSpacing(5);
    legend->addWidget(new SymbolView({}, 6, ThemeColor::accent()));
    legend->addWidget(new TextLabel(QStringLiteral("выручка"), Fonts::text(9.5), Palette::Role::textSecondary));
    auto* header = new QHBoxLayout;
    // The stretch of 1 gives the titles all the spare width, which pushes the legend to the right
    // edge.
    header->addLayout(titles, 1);
    header->addLayout(legend);
    header->setAlignment(legend, Qt::AlignTop);
    column->addLayout(header);

    m_chart = new RevenueChart(this);
    column->addWidget(m_chart);
}

void StatsChartCard::setPoints(const QList<StatPoint>& points, int rangeDays)
{
    QList<RevenueChart::Point> series;
    series.reserve(points.size());
    // Read once before the loop, so that points whose dates cannot be parsed all share one moment.
    const QDateTime now = Clock::current().now();
    for (const StatPoint& point : points)
        // A day that cannot be read still counts; it is placed at the present moment.
        series.append({Fmt::parse(point.date).value_or(now), point.revenue});
    m_chart->setSeries(std::move(series), rangeDays);
}
