/*
 * Declares the card that shows and edits the auto-reply settings, and exposes its controls through
 * plain accessors.
 */
#pragma once

#include "screens/automation/AutomationCard.h"

class AppStore;
class FilledLineEdit;
class FilledTextEdit;
class SettingStepper;
class StyledButton;
class TextLabel;

// The auto-responder: cool-down per dialog, the greeting switch, working hours, and the rule count.
class AutoReplyCard : public AutomationCard {
    Q_OBJECT

public:
    explicit AutoReplyCard(AppStore& store, QWidget* parent = nullptr);

    // Copies the stored settings and rule counts into the controls; call it after the store
    // changes.
    void refresh();

    SettingStepper* cooldown() const { return m_cooldown; }
    StyledButton* greeting() const { return m_greeting; }
    FilledTextEdit* greetingText() const { return m_greetingText; }
    FilledLineEdit* workingFrom() const { return m_from; }
    FilledLineEdit* workingTo() const { return m_to; }
    TextLabel* ruleCount() const { return m_rules; }
    StyledButton* addRule() const { return m_addRule; }

private:
    // Held by reference, so the store must outlive the card.
    AppStore& m_store;
    SettingStepper* m_cooldown;
    StyledButton* m_greeting;
    FilledTextEdit* m_greetingText;
    FilledLineEdit* m_from;
    FilledLineEdit* m_to;
    TextLabel* m_rules;
    StyledButton* m_addRule;
};
