#pragma once

#include "screens/automation/AutomationCard.h"

class AppStore;
class FilledLineEdit;
class PendingSecret;
class SegmentedChoice;
class StyledButton;
class TextLabel;

// The AI assistant: provider, server address, model, the key of a server that needs one, and the
// connection check's result line. The check itself belongs to the screen; the card asks for it
// and shows what it reports.
class AIAssistantCard : public AutomationCard {
    Q_OBJECT

public:
    explicit AIAssistantCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();
    // The check's result line: hidden while empty, green for a reachable server, amber otherwise.
    void showStatus(const QString& status);

    SegmentedChoice* provider() const { return m_provider; }
    FilledLineEdit* url() const { return m_url; }
    FilledLineEdit* model() const { return m_model; }
    FilledLineEdit* apiKey() const { return m_key; }
    StyledButton* checkButton() const { return m_check; }
    TextLabel* status() const { return m_status; }

Q_SIGNALS:
    void checkRequested();

private:
    AppStore& m_store;
    SegmentedChoice* m_provider;
    FilledLineEdit* m_url;
    FilledLineEdit* m_model;
    FilledLineEdit* m_key;
    StyledButton* m_check;
    TextLabel* m_status;
};
