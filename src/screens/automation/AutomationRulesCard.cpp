/*
 * Keeps a list of rule rows in step with the rules in the store. refresh() first matches the
 * number of row widgets to the number of rules, then gives each row its rule by position. Requests
 * from a row go to the store or the rule editor, and the rows change at the next refresh().
 * Nothing here subscribes to the store, so refresh() has to be called after the rules change.
 */
#include "screens/automation/AutomationRulesCard.h"

#include "screens/automation/AutomationRuleRow.h"
#include "screens/editors/RuleEditorView.h"
#include "store/AppStore.h"
#include "theme/DividerLine.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/Shapes.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

AutomationRulesCard::AutomationRulesCard(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("rulesCard"));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextLabel(QStringLiteral("Правила автоответчика"), Fonts::text(13, QFont::DemiBold),
                                    Palette::Role::text, this));
    titles->addWidget(new TextLabel(QStringLiteral("Срабатывают на входящие сообщения по ключевым фразам"),
                                    Fonts::text(9.5), Palette::Role::textMuted, this));
    m_newRule = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Новое правило"),
                                 QStringLiteral("plus"), this);
    m_newRule->setObjectName(QStringLiteral("rulesNew"));
    m_newRule->setAccessibleName(m_newRule->text());
    connect(m_newRule, &QAbstractButton::clicked, this,
            [this] { m_store.openRuleEditor(RuleEditorView::blankRule()); });
    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->addLayout(titles, 1);
    header->addWidget(m_newRule, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new DividerLine(this));
    // The rows have a layout of their own, so adding and removing them leaves the header and
    // divider alone.
    m_list = new QVBoxLayout;
    m_list->setSpacing(0);
    column->addLayout(m_list);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

// Widgets belong to positions, not to rules. When the second of three rules is deleted, the third
// widget is dropped and the second one is given the rule that moved up. An empty list removes all
// the rows.
void AutomationRulesCard::refresh()
{
    const QList<Rule>& rules = m_store.state().rules;
    while (m_rows.size() > rules.size()) {
        // Later, not now: the row's own menu may be what asked for the deletion.
        AutomationRuleRow* row = m_rows.takeLast();
        // The widget lives on until the event loop deletes it, so it is taken out of the layout
        // and hidden now; otherwise it would stay visible for a while.
        m_list->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    while (m_rows.size() < rules.size()) {
        auto* row = new AutomationRuleRow(this);
        // Connected once per widget. The handlers use the rule or id sent by the signal and
        // capture no index, so they stay right when the row is given another rule.
        connect(row, &AutomationRuleRow::toggleRequested, this, [this](const Rule& rule) {
            // The signal's rule is const, so a copy is flipped and saved whole, with its other
            // fields unchanged.
            Rule toggled = rule;
            toggled.enabled = !rule.enabled;
            m_store.saveRule(toggled);
        });
        connect(row, &AutomationRuleRow::editRequested, this,
                [this](const Rule& rule) { m_store.openRuleEditor(rule); });
        connect(row, &AutomationRuleRow::deleteRequested, this, [this](const QString& id) { m_store.deleteRule(id); });
        m_list->addWidget(row);
        m_rows.append(row);
    }
    // Rows that share the last rule's id all count as last, as the list draws no line under them.
    const QString lastId = rules.isEmpty() ? QString() : rules.constLast().id;
    // Every row is set again, since a change in the middle shifts the later rules and may change
    // which row is last.
    for (qsizetype i = 0; i < rules.size(); ++i)
        m_rows[i]->setRule(rules[i], rules[i].id == lastId);
}

// Paints the panel behind the rows, as a parent is drawn before its children.
void AutomationRulesCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillAndStroke(painter, QRectF(rect()), kRadius, Palette::panel(), Palette::stroke());
}
