#pragma once

#include <QList>
#include <QWidget>

class AppStore;
class AutomationRuleRow;
class StyledButton;
class QVBoxLayout;

// The full-width list of auto-reply rules, with "Новое правило" in its header. Rows are kept and
// refilled in place, so a row the keyboard is on stays put while the list changes around it.
class AutomationRulesCard : public QWidget {
    Q_OBJECT

public:
    explicit AutomationRulesCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    QList<AutomationRuleRow*> rows() const { return m_rows; }
    StyledButton* newRule() const { return m_newRule; }

    static constexpr qreal kRadius = 14.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppStore& m_store;
    StyledButton* m_newRule;
    QVBoxLayout* m_list;
    QList<AutomationRuleRow*> m_rows;
};
