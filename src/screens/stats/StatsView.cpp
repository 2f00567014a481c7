#include "screens/stats/StatsView.h"

#include "model/Fmt.h"
#include "screens/stats/StatsActivityCard.h"
#include "screens/stats/StatsBalanceCard.h"
#include "screens/stats/StatsChartCard.h"
#include "screens/stats/StatsFigures.h"
#include "screens/stats/StatsPeriodButtonStyle.h"
#include "screens/stats/StatsStatusCard.h"
#include "screens/stats/StatsTopLotsCard.h"
#include "store/AppStore.h"
#include "theme/ScreenHeader.h"
#include "theme/StatCard.h"
#include "theme/StyledButton.h"
#include "widgets/MarketplacePage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

StatsView::StatsView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("statsView"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("statsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a stop of its own for Tab (it would show no ring): the keyboard goes from control to
    // control, and the area scrolls to whichever of its controls takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window paints the background; the column lies on it.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The column goes into the scroll area before it is filled: handed over full, it would be laid
    // out once at a new scroll area's default width of a hundred pixels, every wrapped text broken
    // into lines, only to be laid out again at the width it is shown at.
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget() turns it on
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    m_header = new ScreenHeader(QStringLiteral("Аналитика"), QStringLiteral("Выручка, продажи и эффективность лотов"));
    m_periods = new QButtonGroup(this);
    m_periods->setExclusive(true);
    for (const int days : kRanges) {
        auto* button = new StyledButton(StatsPeriodButtonStyle(), QString::number(days) + QStringLiteral(" дн"));
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("statsPeriod") + QString::number(days));
        button->setAccessibleName(QStringLiteral("Период: ") + QString::number(days) + QStringLiteral(" дней"));
        m_periods->addButton(button, days);
        m_header->addTrailing(button);
    }
    connect(m_periods, &QButtonGroup::idClicked, this, &StatsView::setRange);
    column->addWidget(m_header);

    auto* stats = new QHBoxLayout;
    stats->setSpacing(12);
    m_revenue = new StatCard({}, {}, QStringLiteral("после комиссии FunPay"),
                             QStringLiteral("chart.line.uptrend.xyaxis"), ThemeColor::accent(), QStringLiteral("+18%"));
    m_revenue->setObjectName(QStringLiteral("statsRevenue"));
    m_deals = new StatCard(QStringLiteral("Сделок"), {}, QStringLiteral("оплачено за период"),
                           QStringLiteral("cart.fill"), Palette::Role::blue);
    m_deals->setObjectName(QStringLiteral("statsDeals"));
    m_average = new StatCard(QStringLiteral("Средний чек"), {}, QStringLiteral("по всем продажам"),
                             QStringLiteral("receipt"), Palette::Role::amber);
    m_average->setObjectName(QStringLiteral("statsAverage"));
    m_conversion = new StatCard(QStringLiteral("Конверсия"), {}, QStringLiteral("из просмотра в сделку"),
                                QStringLiteral("target"), Palette::Role::green);
    m_conversion->setObjectName(QStringLiteral("statsConversion"));
    for (StatCard* card : {m_revenue, m_deals, m_average, m_conversion})
        stats->addWidget(card, 1);
    column->addLayout(stats);

    m_chart = new StatsChartCard;
    column->addWidget(m_chart);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(14);
    m_topLots = new StatsTopLotsCard;
    m_status = new StatsStatusCard;
    middle->addWidget(m_topLots, 1);
    middle->addWidget(m_status);
    column->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(14);
    m_balance = new StatsBalanceCard;
    m_activity = new StatsActivityCard;
    bottom->addWidget(m_balance, 1);
    bottom->addWidget(m_activity, 1);
    column->addLayout(bottom);
    column->addStretch(1);

    // Money leaves the marketplace only from its balance page; the demo has no money to withdraw.
    m_balance->withdrawButton()->setVisible(store.liveData());
    connect(m_balance, &StatsBalanceCard::withdrawRequested, this, [this] {
        MarketplacePage::open(m_store, m_store.marketplaceUrl(QStringLiteral("/account/balance")),
                              QStringLiteral("Страница баланса FunPay, где выводятся средства"));
    });
    connect(&store, &AppStore::stateChanged, this, &StatsView::onStateChanged);

    setRange(m_range);
    m_topLots->setLots(store.state().lots);
    refreshOrders();
    m_balance->setAccount(store.state().account);
    m_activity->setLog(store.state().autoLog);
}

QAbstractButton* StatsView::periodButton(int days) const
{
    return m_periods->button(days);
}

void StatsView::setRange(int days)
{
    if (!kRanges.contains(days))
        return;
    m_range = days;
    if (QAbstractButton* button = m_periods->button(days))
        button->setChecked(true);
    refreshPeriod();
}

void StatsView::onStateChanged(StateParts parts)
{
    const AppState& state = m_store.state();
    // Live data's history is made from the orders.
    if (parts & (StatePart::Stats | StatePart::Orders | StatePart::Mode))
        refreshPeriod();
    if (parts & StatePart::Lots)
        m_topLots->setLots(state.lots);
    // The average check and the conversion are worked out from the orders and the lots.
    if (parts & (StatePart::Orders | StatePart::Lots))
        refreshOrders();
    if (parts & StatePart::Account)
        m_balance->setAccount(state.account);
    if (parts & StatePart::Mode)
        m_balance->withdrawButton()->setVisible(m_store.liveData());
    if (parts & StatePart::Log)
        m_activity->setLog(state.autoLog);
}

void StatsView::refreshPeriod()
{
    // The figures come from the store, which gives every screen the same ones for the same label.
    const QList<StatPoint> points = StatsFigures::periodSlice(m_store.revenueSeries(), m_range);
    m_revenue->setTitle(QStringLiteral("Выручка за ") + QString::number(m_range) + QStringLiteral(" дней"));
    m_revenue->setValue(Fmt::money(m_store.periodRevenue(m_range)));
    m_deals->setValue(QString::number(m_store.periodOrders(m_range)));
    m_chart->setPoints(points, m_range);
    for (StatCard* card : {m_revenue, m_deals})
        card->setAccessibleName(card->title() + QStringLiteral(": ") + card->value());
}

void StatsView::refreshOrders()
{
    m_average->setValue(Fmt::money(m_store.avgCheck()));
    m_average->setHint(m_store.avgCheckHint());
    m_conversion->setValue(m_store.conversionText());
    m_status->setOrders(m_store.state().orders);
    for (StatCard* card : {m_average, m_conversion})
        card->setAccessibleName(card->title() + QStringLiteral(": ") + card->value());
}
