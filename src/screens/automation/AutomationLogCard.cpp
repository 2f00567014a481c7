/*
 * Shows the front of the store's automation log in a fixed set of reusable rows. The constructor
 * makes the rows once, and refresh() fills as many as there are entries and hides the others. A
 * click on a row that opens something comes back as openRequested() and goes on to the store's
 * reveal().
 */
#include "screens/automation/AutomationLogCard.h"

#include "screens/automation/AutomationLogRow.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/TextLabel.h"

#include <QVBoxLayout>

AutomationLogCard::AutomationLogCard(AppStore& store, QWidget* parent) : Card(16, 14, false, parent), m_store(store)
{
    setObjectName(QStringLiteral("logCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);  // the card's own margins are the padding
    column->setSpacing(6);
    column->addWidget(new TextLabel(QStringLiteral("Журнал автоматизации"), Fonts::text(12.5, QFont::DemiBold),
                                    Palette::Role::text, this));
    // Rows start hidden so that an empty log leaves no blank lines. They are named "logRow0" to
    // "logRow5" by position, not by entry.
    for (int i = 0; i < kMaxRows; ++i) {
        auto* row = new AutomationLogRow(this);
        row->setObjectName(QStringLiteral("logRow%1").arg(i));
        row->hide();
        connect(row, &AutomationLogRow::openRequested, this,
                [this](const LogEntry& entry) { m_store.reveal(entry.node, entry.orderId); });
        column->addWidget(row);
        m_rows.append(row);
    }
    refresh();
}

// Unknown kinds fall through to the information symbol. A new kind needs a branch both here and in
// tintFor().
QString AutomationLogCard::iconFor(const QString& kind)
{
    if (kind == u"raise")
        return QStringLiteral("arrow.up.circle.fill");
    if (kind == u"delivery")
        return QStringLiteral("key.fill");
    if (kind == u"autoreply")
        return QStringLiteral("wand.and.stars");
    return QStringLiteral("info.circle.fill");
}

ThemeColor AutomationLogCard::tintFor(const QString& kind)
{
    if (kind == u"raise")
        return Palette::Role::green;
    if (kind == u"delivery")
        return Palette::Role::blue;
    if (kind == u"autoreply")
        return Palette::Role::amber;
    return Palette::Role::textMuted;
}

// Reads from index 0, so the log has to be ordered newest first for the newest entries to show.
// With four entries rows 0 to 3 are shown and 4 and 5 hidden; with ten, entries 6 to 9 are left
// out. Refilling a row also recalculates its age text.
void AutomationLogCard::refresh()
{
    const QList<LogEntry>& log = m_store.state().autoLog;
    for (int i = 0; i < kMaxRows; ++i) {
        if (i < log.size()) {
            m_rows[i]->setEntry(log[i]);
            m_rows[i]->show();
        } else {
            m_rows[i]->hide();
        }
    }
}
