/*
 * Shows one auto-reply rule and reports what the user wants done with it, without touching the
 * store. setRule() keeps a copy of the rule, and the signals send that copy or its id. The
 * controls are wired once in the constructor and read the copy when used, so a row can be handed
 * another rule without reconnecting. Fixed widths for the switch, phrases and cool-down keep those
 * parts the same size from row to row.
 */
#include "screens/automation/AutomationRuleRow.h"

#include "theme/Badge.h"
#include "theme/DividerLine.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/IconButtonStyle.h"
#include "theme/MiniSwitch.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

AutomationRuleRow::AutomationRuleRow(QWidget* parent) : QWidget(parent)
{
    m_switch = new MiniSwitch(false, Palette::Role::blue, {}, this);
    m_switch->setObjectName(QStringLiteral("ruleSwitch"));
    // Sends the rule as last set, with its old enabled flag; the receiver does the flipping.
    m_switch->setAction([this] { Q_EMIT toggleRequested(m_rule); });
    auto* slot = new QWidget(this);
    slot->setFixedWidth(32);
    auto* slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(m_switch, 0, Qt::AlignLeft | Qt::AlignVCenter);

    m_match = new TextLabel(QString(), Fonts::mono(10.5, QFont::Medium), Palette::Role::text, this);
    m_match->setObjectName(QStringLiteral("ruleMatch"));
    m_match->setElide(Qt::ElideRight);
    m_match->setFixedWidth(190);
    m_reply = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textSecondary, this);
    m_reply->setObjectName(QStringLiteral("ruleReply"));
    m_reply->setElide(Qt::ElideRight);
    // The reply takes the width left over by the other columns and is cut to fit, so a long one
    // does not stretch the row.
    m_reply->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_first = new Badge(QStringLiteral("первое"), Palette::Role::amber, false, this);
    m_first->setObjectName(QStringLiteral("ruleFirstOnly"));
    m_cooldown = new TextLabel(QString(), Fonts::text(9), Palette::Role::textMuted, this);
    m_cooldown->setObjectName(QStringLiteral("ruleCooldown"));
    m_cooldown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cooldown->setFixedWidth(46);

    m_edit = new StyledButton(GhostButtonStyle(Palette::Role::blue, true), QStringLiteral("Изменить"), QString(), this);
    m_edit->setObjectName(QStringLiteral("ruleEdit"));
    connect(m_edit, &QAbstractButton::clicked, this, [this] { Q_EMIT editRequested(m_rule); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ruleMenu"));
    m_delete = m_menu->addAction(QStringLiteral("Удалить"));
    m_delete->setObjectName(QStringLiteral("ruleDelete"));
    // Deleting needs just the id, unlike the other two signals, which carry the whole rule.
    connect(m_delete, &QAction::triggered, this, [this] { Q_EMIT deleteRequested(m_rule.id); });
    m_menuButton =
        new StyledButton(IconButtonStyle(false, Palette::Role::textMuted), QString(), QStringLiteral("ellipsis"), this);
    m_menuButton->setObjectName(QStringLiteral("ruleMenuButton"));
    m_menuButton->setFixedSize(22, 22);
    // Opens the menu at the button's lower left corner, 22 pixels below its top. popup() returns
    // at once, so the choice arrives later through the action's triggered signal.
    connect(m_menuButton, &QAbstractButton::clicked, this,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(slot);
    row->addWidget(m_match);
    row->addWidget(m_reply, 1);
    row->addWidget(m_first);
    row->addWidget(m_cooldown);
    row->addWidget(m_edit);
    row->addWidget(m_menuButton);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void AutomationRuleRow::setRule(const Rule& rule, bool last)
{
    m_rule = rule;
    m_switch->setOn(rule.enabled);
    // A phrase list or reply cut to fit shows itself in full as a tooltip (TextLabel).
    m_match->setText(rule.match);
    m_reply->setText(rule.reply);
    // A hidden badge takes no room in the layout, so the reply column grows into its place.
    m_first->setVisible(rule.onlyFirst);
    m_cooldown->setText(QString::number(rule.cooldownMin) + QStringLiteral(" мин"));
    // The phrases go into the accessible names because the buttons look alike in every row: a rule
    // matching "цена" has the switch "Правило «цена»".
    const QString name = QStringLiteral("«") + rule.match + QStringLiteral("»");
    m_switch->setAccessibleName(QStringLiteral("Правило ") + name);
    m_switch->setAccessibleDescription(rule.enabled ? QStringLiteral("включено") : QStringLiteral("выключено"));
    m_edit->setAccessibleName(QStringLiteral("Изменить правило ") + name);
    m_menuButton->setAccessibleName(QStringLiteral("Действия с правилом ") + name);
    m_menuButton->setToolTip(QStringLiteral("Действия"));
    // The row's own painting depends on m_last alone, so other changes need no repaint here; the
    // child widgets look after their own.
    if (m_last != last) {
        m_last = last;
        update();
    }
}

// Draws the hairline on the row's bottom pixel line: y is 37 in a row 38 high. The indent of 56 is
// the left margin of 14, the switch slot of 32 and the spacing of 10, so the line starts where the
// phrases do. Changing one of these means changing kDividerIndent too.
void AutomationRuleRow::paintEvent(QPaintEvent*)
{
    if (m_last)
        return;
    QPainter painter(this);
    DividerLine::paint(painter, kDividerIndent, width(), height() - 1);
}
