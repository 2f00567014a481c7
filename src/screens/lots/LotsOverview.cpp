/*
 * Builds the headline block once and fills it with figures on demand. The constructor makes the
 * header, the raise button, four cards and the bulk price bar with their fixed labels and icons,
 * and leaves the card values empty. refresh() then writes the counts, figures and accent colour,
 * first at the end of the constructor and later whenever LotsView hears of a change to lots,
 * orders or settings. No figure is kept here: each refresh reads the store again through m_store.
 */
#include "screens/lots/LotsOverview.h"

#include "model/Fmt.h"
#include "screens/lots/BulkPriceBar.h"
#include "store/AppStore.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/ScreenHeader.h"
#include "theme/StatCard.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

LotsOverview::LotsOverview(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("lotsOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // No import and no lot editor here: lots are made on the marketplace's site, and the table
    // shows and edits what is there.
    m_header = new ScreenHeader(QStringLiteral("Мои лоты"), subtitle(store.state().lots), this);
    m_raiseAll = new StyledButton(PrimaryButtonStyle(ThemeColor::named(store.accountAccent())),
                                  QStringLiteral("Поднять все"), QStringLiteral("arrow.up.circle.fill"));
    m_raiseAll->setObjectName(QStringLiteral("lotsRaiseAll"));
    // Passing this as the context ends the connection together with the widget, so the lambda
    // never reaches m_store through a destroyed object.
    connect(m_raiseAll, &QAbstractButton::clicked, this, [this] { m_store.raiseAll(); });
    m_header->addTrailing(m_raiseAll);
    column->addWidget(m_header);

    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    // The empty braces are the card's value; refresh() supplies it, as it does for the other three
    // cards.
    m_revenue = new StatCard(QStringLiteral("Выручка за 30 дней"), {}, QStringLiteral("после комиссии 10%"),
                             QStringLiteral("banknote.fill"), Palette::Role::green, std::nullopt, this);
    m_revenue->setObjectName(QStringLiteral("lotsRevenue"));
    m_average = new StatCard(QStringLiteral("Средний чек"), {}, QString(), QStringLiteral("chart.line.uptrend.xyaxis"),
                             ThemeColor::named(store.accountAccent()), std::nullopt, this);
    m_average->setObjectName(QStringLiteral("lotsAverage"));
    m_views = new StatCard(QStringLiteral("Просмотры"), {}, QStringLiteral("по всем лотам"), QStringLiteral("eye.fill"),
                           Palette::Role::blue, std::nullopt, this);
    m_views->setObjectName(QStringLiteral("lotsViews"));
    m_conversion = new StatCard(QStringLiteral("Конверсия"), {}, QStringLiteral("просмотры → сделки"),
                                QStringLiteral("target"), Palette::Role::amber, std::nullopt, this);
    m_conversion->setObjectName(QStringLiteral("lotsConversion"));
    // The equal stretch factor of 1 divides the row evenly between the four cards.
    for (StatCard* card : {m_revenue, m_average, m_views, m_conversion})
        cards->addWidget(card, 1);
    column->addLayout(cards);

    m_bulk = new BulkPriceBar(store, this);
    column->addWidget(m_bulk);
    // Has to stay after the header, the button and the cards are created: refresh() dereferences
    // all of them, and these pointers have no initial value before that.
    refresh();
}

QString LotsOverview::subtitle(const QList<Lot>& lots)
{
    // The two counts are independent, so a lot that is both active and automatic is in both. With
    // three lots, two active and one of these automatic, the numbers are 3, 2 and 1. An empty list
    // gives zeros.
    const auto active = std::count_if(lots.cbegin(), lots.cend(), [](const Lot& lot) { return lot.active; });
    const auto automatic = std::count_if(lots.cbegin(), lots.cend(), [](const Lot& lot) { return lot.autoDelivery; });
    return Fmt::count(lots.size(), QStringLiteral("лот"), QStringLiteral("лота"), QStringLiteral("лотов")) +
           QStringLiteral(" · ") + QString::number(active) + QStringLiteral(" активны · ") +
           QString::number(automatic) + QStringLiteral(" с автовыдачей");
}

void LotsOverview::refresh()
{
    const AppState& state = m_store.state();
    m_header->setSubtitle(subtitle(state.lots));
    // The accent can change while the screen is open, so the button and the average card, which
    // took it in the constructor, are recoloured here.
    const ThemeColor accent = ThemeColor::named(m_store.accountAccent());
    m_raiseAll->setLook(PrimaryButtonStyle(accent));
    m_average->setTint(accent);

    // The same figures under the same labels as on the statistics screen, from the same place.
    const std::optional<qint64> views = m_store.totalViews();
    m_revenue->setValue(Fmt::money(m_store.periodRevenue(30)));
    m_average->setValue(Fmt::money(m_store.avgCheck()));
    m_average->setHint(m_store.avgCheckHint());
    // The test is for presence, not for zero: a known count of 0 is shown as a number, and only an
    // unknown one becomes a dash. The hint is set in both cases so that it switches back once a
    // count is known.
    m_views->setValue(views ? Fmt::integer(*views) : QStringLiteral("—"));
    m_views->setHint(views ? QStringLiteral("по всем лотам") : QStringLiteral("FunPay их не показывает"));
    m_conversion->setValue(m_store.conversionText());
}
