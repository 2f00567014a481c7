/*
 * Fills a card with one row per recent event, rebuilding all the rows whenever a log is handed
 * over. StatsFigures picks the events, and the picked list is kept beside the rows, so the two
 * match after each setLog().
 */
#include "screens/stats/StatsActivityCard.h"

#include "model/Fmt.h"
#include "screens/stats/StatsFigures.h"
#include "theme/Fonts.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatsActivityCard::StatsActivityCard(QWidget* parent) : Card(16, 14, false, parent)
{
    setObjectName(QStringLiteral("statsActivity"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLabel(QStringLiteral("Последние события"), Fonts::text(13, QFont::DemiBold)));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    column->addLayout(m_rows);
    column->addStretch(1);
}

void StatsActivityCard::setLog(const QList<LogEntry>& log)
{
    m_shown = StatsFigures::latestEvents(log);
    // Taking an item out of a layout frees neither the item nor its widget, so both are deleted
    // here; the widget takes its labels and inner layout with it.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const LogEntry& entry : m_shown) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        const bool raise = entry.kind == u"raise";
        line->addWidget(new SymbolView({}, 5, raise ? Palette::Role::green : Palette::Role::blue));
        auto* text = new TextLabel(entry.text, Fonts::text(10.5), Palette::Role::textSecondary);
        text->setElide(Qt::ElideRight);
        line->addWidget(text, 1);
        // The age is worked out once, as the row is built, and moves on only with the next
        // setLog().
        const QString when = Fmt::relative(entry.at);
        line->addWidget(new TextLabel(when, Fonts::text(9), Palette::Role::textMuted));
        // Assistive tools get the row as one phrase with the full text, even where the label is
        // cut short.
        row->setAccessibleName(entry.text + QStringLiteral(", ") + when);
        m_rows->addWidget(row);
    }
}

int StatsActivityCard::rowCount() const
{
    // Counts just the event rows, because the stretch below them belongs to the outer column.
    return m_rows->count();
}
