#include "screens/lots/LotsOverview.h"

#include "model/Fmt.h"
#include "screens/lots/BulkPriceBar.h"
#include "store/AppStore.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/ScreenHeader.h"
#include "theme/StatCard.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

LotsOverview::LotsOverview(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("lotsOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_header = new ScreenHeader(QStringLiteral("Мои лоты"), subtitle(store.state().lots), this);
    auto* import = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Импорт"),
                                    QStringLiteral("square.and.arrow.down"));
    import->setObjectName(QStringLiteral("lotsImport"));
    connect(import, &QAbstractButton::clicked, this, [this] {
        m_store.notify(QStringLiteral("Импорт лотов появится в следующем обновлении"),
                       QStringLiteral("square.and.arrow.down"), Tint::blue);
    });
    auto* newLot =
        new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Новый лот"), QStringLiteral("plus"));
    newLot->setObjectName(QStringLiteral("lotsNew"));
    connect(newLot, &QAbstractButton::clicked, this, [this] {
        m_store.notify(QStringLiteral("Редактор нового лота — в следующем обновлении"), QStringLiteral("plus"),
                       Tint::blue);
    });
    m_raiseAll = new StyledButton(PrimaryButtonStyle(ThemeColor::named(store.accountAccent())),
                                  QStringLiteral("Поднять все"), QStringLiteral("arrow.up.circle.fill"));
    m_raiseAll->setObjectName(QStringLiteral("lotsRaiseAll"));
    connect(m_raiseAll, &QAbstractButton::clicked, this, [this] { m_store.raiseAll(); });
    m_header->addTrailing(import);
    m_header->addTrailing(newLot);
    m_header->addTrailing(m_raiseAll);
    column->addWidget(m_header);

    auto* cards = new QHBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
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
    for (StatCard* card : {m_revenue, m_average, m_views, m_conversion})
        cards->addWidget(card, 1);
    column->addLayout(cards);

    m_bulk = new BulkPriceBar(store, this);
    column->addWidget(m_bulk);
    refresh();
}

QString LotsOverview::subtitle(const QList<Lot>& lots)
{
    const auto active = std::count_if(lots.cbegin(), lots.cend(), [](const Lot& lot) { return lot.active; });
    const auto automatic = std::count_if(lots.cbegin(), lots.cend(), [](const Lot& lot) { return lot.autoDelivery; });
    return QString::number(lots.size()) + QStringLiteral(" лотов · ") + QString::number(active) +
           QStringLiteral(" активны · ") + QString::number(automatic) + QStringLiteral(" с автовыдачей");
}

QString LotsOverview::conversionText(double conversion)
{
    return QString::asprintf("%.1f%%", conversion);
}

void LotsOverview::refresh()
{
    const AppState& state = m_store.state();
    m_header->setSubtitle(subtitle(state.lots));
    const ThemeColor accent = ThemeColor::named(m_store.accountAccent());
    m_raiseAll->setLook(PrimaryButtonStyle(accent));
    m_average->setTint(accent);

    qint64 views = 0;
    for (const Lot& lot : state.lots)
        // A hostile file may hold absurd counts; the total stops at the largest number.
        if (__builtin_add_overflow(views, lot.views, &views))
            views = lot.views > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    m_revenue->setValue(Fmt::money(m_store.monthRevenue()));
    m_average->setValue(Fmt::money(m_store.avgCheck()));
    m_average->setHint(QString::number(state.orders.size()) + QStringLiteral(" сделок"));
    m_views->setValue(Fmt::integer(views));
    m_conversion->setValue(conversionText(m_store.conversion()));
}
