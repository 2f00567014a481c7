/*
 * Shows the leading lots as a stack of entries, each with a title, a sales figure and a bar. When
 * the selection changes, all entries are thrown away and built again, since every bar depends on
 * the largest sale among them. Pointers from bars() are therefore good only until the next
 * rebuild.
 */
#include "screens/stats/StatsTopLotsCard.h"

#include "screens/stats/StatsFigures.h"
#include "screens/stats/StatsSalesBar.h"
#include "theme/Fonts.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

StatsTopLotsCard::StatsTopLotsCard(QWidget* parent) : Card(16, 14, false, parent)
{
    setObjectName(QStringLiteral("statsTopLots"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLabel(QStringLiteral("Топ лотов по продажам"), Fonts::text(13, QFont::DemiBold)));
    m_entries = new QVBoxLayout;
    m_entries->setSpacing(10);
    column->addLayout(m_entries);
    column->addStretch(1);
}

void StatsTopLotsCard::setLots(const QList<Lot>& lots)
{
    const QList<Lot> top = StatsFigures::topLots(lots);
    // State changes that leave the top lots equal keep the present widgets.
    if (top == m_shown && m_entries->count() == top.size())
        return;
    m_shown = top;
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item. Its labels and bar go with it as children.
    while (QLayoutItem* item = m_entries->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Stays 0 when no lot has known sales, and barWidth then gives each bar the minimum width
    // instead of dividing by zero.
    qint64 maxSold = 0;
    for (const Lot& lot : top)
        if (!lot.soldUnknown)
            maxSold = std::max(maxSold, lot.sold);
    for (const Lot& lot : top) {
        auto* entry = new QWidget(this);
        auto* rows = new QVBoxLayout(entry);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* title = new TextLabel(lot.title, Fonts::text(10.5), Palette::Role::textSecondary);
        // The title takes the spare width and is cut with an ellipsis, leaving room for the sales
        // figure.
        title->setElide(Qt::ElideRight);
        // The marketplace's pages do not tell a lot's sales: unknown, not zero.
        const QString soldText = lot.soldUnknown ? QStringLiteral("—") : QString::number(lot.sold);
        auto* sold = new TextLabel(soldText, Fonts::text(10, QFont::DemiBold));
        sold->setObjectName(QStringLiteral("statsLotSold"));
        line->addWidget(title, 1);
        line->addWidget(sold);
        rows->addLayout(line);
        rows->addWidget(new StatsSalesBar(lot.soldUnknown ? 0 : lot.sold, maxSold, entry));
        entry->setAccessibleName(lot.title + QStringLiteral(": ") + soldText);
        m_entries->addWidget(entry);
    }
}

QList<StatsSalesBar*> StatsTopLotsCard::bars() const
{
    QList<StatsSalesBar*> result;
    // Goes through the layout in order, so the bars match shown() index by index.
    for (int i = 0; i < m_entries->count(); ++i)
        if (QWidget* entry = m_entries->itemAt(i)->widget())
            result.append(entry->findChild<StatsSalesBar*>());
    return result;
}
