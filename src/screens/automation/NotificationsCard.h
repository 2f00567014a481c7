#pragma once

#include "screens/automation/AutomationCard.h"

class AppStore;
class FilledLineEdit;
class PendingSecret;
class StyledButton;
class TextLabel;

// Notification channels: the Telegram bot token (kept in the credential store, never in the
// state), the chat id, the sound of a new message, and a test message with its outcome.
class NotificationsCard : public AutomationCard {
    Q_OBJECT

public:
    explicit NotificationsCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    FilledLineEdit* botToken() const { return m_token; }
    FilledLineEdit* chatId() const { return m_chatId; }
    StyledButton* sound() const { return m_sound; }
    StyledButton* sendTest() const { return m_test; }
    // The outcome line under the test button: green when delivered, red when not.
    TextLabel* status() const { return m_status; }

private:
    void showStatus();

    AppStore& m_store;
    FilledLineEdit* m_token;
    PendingSecret* m_typedToken;
    FilledLineEdit* m_chatId;
    StyledButton* m_sound;
    StyledButton* m_test;
    TextLabel* m_status;
};
