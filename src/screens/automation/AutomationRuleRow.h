#pragma once

#include "model/AppState.h"

#include <QWidget>

class Badge;
class MiniSwitch;
class QMenu;
class StyledButton;
class TextLabel;

// One auto-reply rule in the rules card: its switch, phrases, reply, "первое" badge, cool-down,
// "Изменить" and a menu with "Удалить". A hairline under it separates it from the next rule.
class AutomationRuleRow : public QWidget {
    Q_OBJECT

public:
    explicit AutomationRuleRow(QWidget* parent = nullptr);

    void setRule(const Rule& rule, bool last);
    const Rule& rule() const { return m_rule; }

    MiniSwitch* enabledSwitch() const { return m_switch; }
    TextLabel* match() const { return m_match; }
    TextLabel* reply() const { return m_reply; }
    Badge* firstOnly() const { return m_first; }
    TextLabel* cooldown() const { return m_cooldown; }
    StyledButton* editButton() const { return m_edit; }
    StyledButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    QAction* deleteAction() const { return m_delete; }

    static constexpr int kDividerIndent = 56;

Q_SIGNALS:
    void toggleRequested(const Rule& rule);
    void editRequested(const Rule& rule);
    void deleteRequested(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Rule m_rule;
    bool m_last = true;
    MiniSwitch* m_switch;
    TextLabel* m_match;
    TextLabel* m_reply;
    Badge* m_first;
    TextLabel* m_cooldown;
    StyledButton* m_edit;
    StyledButton* m_menuButton;
    QMenu* m_menu;
    QAction* m_delete;
};
