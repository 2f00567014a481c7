#pragma once

#include "screens/automation/AutomationCard.h"

class AppStore;
class FilledLineEdit;
class FilledTextEdit;

// The away reply: the hours it covers and its text.
class AwayReplyCard : public AutomationCard {
    Q_OBJECT

public:
    explicit AwayReplyCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    FilledLineEdit* from() const { return m_from; }
    FilledLineEdit* to() const { return m_to; }
    FilledTextEdit* text() const { return m_text; }

private:
    AppStore& m_store;
    FilledLineEdit* m_from;
    FilledLineEdit* m_to;
    FilledTextEdit* m_text;
};
