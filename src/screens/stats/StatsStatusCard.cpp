/*
 * Lays out one line for each status at construction and afterwards changes only the texts.
 * StatsFigures::statusRows supplies the lines both times, so a row's index ties its labels to its
 * count. The same figures are also put into the accessible description.
 */
#include "screens/stats/StatsStatusCard.h"

#include "screens/stats/StatsFigures.h"
#include "theme/DividerLine.h"
#include "theme/Fonts.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatsStatusCard::StatsStatusCard(QWidget* parent) : Card(16, 14, false, parent)
{
    setObjectName(QStringLiteral("statsStatuses"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TextLabel(QStringLiteral("Статусы сделок"), Fonts::text(13, QFont::DemiBold)));
    column->addSpacing(4);

    // An empty order list still yields all the rows, with their labels and dots and zero counts,
    // which is what the layout needs before any orders arrive.
    for (const StatsFigures::StatusRow& status : StatsFigures::statusRows({})) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new SymbolView({}, 6, status.dot));
        line->addWidget(new TextLabel(status.label, Fonts::text(10.5), Palette::Role::textSecondary));
        line->addStretch(1);
        Row row{new TextLabel({}, Fonts::rounded(10, QFont::DemiBold)),
                new TextLabel({}, Fonts::text(9), Palette::Role::textMuted)};
        // A fixed width with right alignment keeps the counts and percentages in straight columns,
        // whatever the number of digits.
        row.share->setFixedWidth(34);
        row.share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(row.count);
        line->addWidget(row.share);
        column->addLayout(line);
        m_rows.append(row);
    }

    column->addSpacing(2);
    column->addWidget(new DividerLine(this));
    auto* footer = new QHBoxLayout;
    footer->addWidget(
        new TextLabel(QStringLiteral("Всего"), Fonts::text(10.5, QFont::Medium), Palette::Role::textSecondary));
    footer->addStretch(1);
    m_total = new TextLabel({}, Fonts::text(11, QFont::Bold));
    m_total->setObjectName(QStringLiteral("statsStatusTotal"));
    footer->addWidget(m_total);
    column->addLayout(footer);
    column->addStretch(1);
}

void StatsStatusCard::setOrders(const QList<Order>& orders)
{
    const QList<StatsFigures::StatusRow> rows = StatsFigures::statusRows(orders);
    // Counts every order, including those whose status has no row. With 10 orders, one of them of
    // another status, the rows add up to 9 while the total shows 10 and the shares are taken of
    // 10.
    const qint64 total = orders.size();
    QStringList spoken;
    for (qsizetype i = 0; i < rows.size() && i < m_rows.size(); ++i) {
        m_rows[i].count->setText(QString::number(rows[i].count));
        m_rows[i].share->setText(StatsFigures::shareText(rows[i].count, total));
        spoken.append(rows[i].label + u' ' + QString::number(rows[i].count));
    }
    m_total->setText(QString::number(total));
    setAccessibleName(QStringLiteral("Статусы сделок"));
    setAccessibleDescription(spoken.join(QStringLiteral(", ")) + QStringLiteral(", всего ") + QString::number(total));
}

QString StatsStatusCard::countText(int row) const
{
    // For an index out of range value() returns a Row with null pointers, so the answer is an
    // empty string.
    return m_rows.value(row).count ? m_rows.value(row).count->text() : QString();
}

QString StatsStatusCard::shareText(int row) const
{
    return m_rows.value(row).share ? m_rows.value(row).share->text() : QString();
}

QString StatsStatusCard::totalText() const
{
    return m_total->text();
}
