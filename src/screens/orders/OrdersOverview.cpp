/*
 * Builds the block above the orders table and fills it with figures taken from the store. The
 * constructor leaves the figures empty and ends in refresh(), which writes them together with the
 * button colours and the checked chip. Clicks are only passed to the store; new figures appear
 * when OrdersView calls refresh() after a store signal. The subtitle and the revenue line are
 * worked out from the filtered orders, the chip counts from all orders.
 */
#include "screens/orders/OrdersOverview.h"

#include "model/Fmt.h"
#include "screens/orders/OrdersFilterChipStyle.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/ScreenHeader.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

OrdersOverview::OrdersOverview(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("ordersOverview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_header = new ScreenHeader(QStringLiteral("Сделки"), QString(), this);
    m_export = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Экспорт"),
                                QStringLiteral("square.and.arrow.up"));
    m_export->setObjectName(QStringLiteral("ordersExport"));
    m_export->setToolTip(QStringLiteral("Сохранить сделки этого фильтра в CSV"));
    connect(m_export, &QAbstractButton::clicked, this, [this] { m_store.exportOrdersCsv(); });
    m_raiseAll = new StyledButton(PrimaryButtonStyle(ThemeColor::named(store.accountAccent())),
                                  QStringLiteral("Поднять лоты"), QStringLiteral("arrow.up.circle.fill"));
    m_raiseAll->setObjectName(QStringLiteral("ordersRaiseAll"));
    connect(m_raiseAll, &QAbstractButton::clicked, this, [this] { m_store.raiseAll(); });
    m_header->addTrailing(m_export);
    m_header->addTrailing(m_raiseAll);
    column->addWidget(m_header);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    m_chipGroup = new QButtonGroup(this);
    // Exclusive, so checking one chip unchecks the one before it, and a click on the checked chip
    // leaves it checked.
    m_chipGroup->setExclusive(true);
    for (const OrderFilter filter : kAllOrderFilters) {
        auto* chip = new StyledButton(OrdersFilterChipStyle(), label(filter), QString(), this);
        chip->setObjectName(QStringLiteral("ordersFilter_") + rawText(filter));
        chip->setCheckable(true);
        m_chipGroup->addButton(chip);
        // Uses clicked, which setChecked() does not emit, so refresh() can move the check mark
        // without setting the filter again.
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { m_store.setOrderFilter(filter); });
        m_chips.insert(filter, chip);
        bar->addWidget(chip);
    }
    bar->addStretch(1);
    m_revenue = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textMuted, this);
    m_revenue->setObjectName(QStringLiteral("ordersRevenue"));
    bar->addWidget(m_revenue);
    column->addLayout(bar);

    // Must stay last: it writes to the header, the button, the chips and the revenue label made
    // above.
    refresh();
}

QList<QWidget*> OrdersOverview::focusOrder() const
{
    // Walks kAllOrderFilters, as the constructor does when it fills the bar, so the tab order
    // matches the chips on screen.
    QList<QWidget*> order = {m_export, m_raiseAll};
    for (const OrderFilter filter : kAllOrderFilters)
        order.append(m_chips.value(filter));
    return order;
}

double OrdersOverview::sum(const QList<Order>& orders)
{
    double total = 0;
    for (const Order& order : orders)
        if (order.status != u"refunded")
            total += order.price;
    return total;
}

QString OrdersOverview::subtitle(const QList<Order>& orders)
{
    return Fmt::count(orders.size(), QStringLiteral("запись"), QStringLiteral("записи"), QStringLiteral("записей")) +
           QStringLiteral(" · оборот ") + Fmt::money(sum(orders)) + QStringLiteral(" · комиссия FunPay 10%");
}

QString OrdersOverview::revenueText(const QList<Order>& orders)
{
    // Takes the flat share from the turnover, not from each order's own fee field: a turnover of
    // 1000 gives 900.
    return QStringLiteral("Выручка после комиссии: ") + Fmt::money(sum(orders) * 0.9);
}

qint64 OrdersOverview::count(const QList<Order>& all, OrderFilter filter)
{
    return std::count_if(all.cbegin(), all.cend(),
                         [filter](const Order& order) { return orderInFilter(order, filter); });
}

QString OrdersOverview::label(OrderFilter filter)
{
    switch (filter) {
    case OrderFilter::All: return QStringLiteral("Все");
    case OrderFilter::Active: return QStringLiteral("В работе");
    case OrderFilter::Done: return QStringLiteral("Завершены");
    case OrderFilter::Refunded: return QStringLiteral("Возвраты");
    }
    // Reached only with a value outside the four filters.
    return {};
}

void OrdersOverview::refresh()
{
    const QList<Order> listed = m_store.orders();
    m_header->setSubtitle(subtitle(listed));
    m_revenue->setText(revenueText(listed));
    const ThemeColor accent = ThemeColor::named(m_store.accountAccent());
    m_raiseAll->setLook(PrimaryButtonStyle(accent));
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        // Counts over the whole state, not over listed, so the numbers on the other chips stay
        // right while one filter is chosen.
        const qint64 n = count(m_store.state().orders, it.key());
        it.value()->setLook(OrdersFilterChipStyle(n, accent));
        // Within the exclusive group Qt ignores setChecked(false) on the checked chip; the old one
        // lets go when the new one is checked, so the order of this loop does not matter.
        it.value()->setChecked(it.key() == m_store.orderFilter());
        it.value()->setAccessibleDescription(
            Fmt::count(n, QStringLiteral("сделка"), QStringLiteral("сделки"), QStringLiteral("сделок")));
    }
}
