#pragma once

#include "theme/Card.h"

#include <QTimer>

class AppStore;
class SettingsSpinner;
class SettingsTextField;
class StyledButton;
class TextLabel;

// Connecting to the marketplace: the key field (hidden unless asked), pasting from the clipboard,
// connecting and going back to the demo, and what the connection is doing. The key typed here
// lives only in the field; the store keeps it in the credential store once a connection succeeds.
class SettingsConnectionCard : public Card {
    Q_OBJECT

public:
    explicit SettingsConnectionCard(AppStore& store, QWidget* parent = nullptr);

    QString goldenKey() const;
    bool revealKey() const { return m_reveal; }
    void setRevealKey(bool reveal);
    // Puts the clipboard's text into the key field unchanged; a clipboard without text changes nothing.
    void pasteKey();

    SettingsTextField* keyField() const { return m_key; }
    StyledButton* revealButton() const { return m_revealButton; }
    StyledButton* pasteButton() const { return m_paste; }
    StyledButton* connectButton() const { return m_connect; }
    StyledButton* disconnectButton() const { return m_disconnect; }
    SettingsSpinner* spinner() const { return m_spinner; }
    TextLabel* hintLabel() const { return m_hint; }
    TextLabel* modeLabel() const { return m_modeText; }
    TextLabel* statusLabel() const { return m_status; }
    TextLabel* keyNotStoredLabel() const { return m_notStored; }

    static QString keyHint(const QString& origin);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void prefill();
    void checkKeyKept();

    AppStore& m_store;
    QTimer m_tick;  // the seconds to the next try count down
    bool m_reveal = false;
    TextLabel* m_hint;
    SettingsTextField* m_key;
    StyledButton* m_revealButton;
    StyledButton* m_paste;
    TextLabel* m_modeText;
    StyledButton* m_connect;
    SettingsSpinner* m_spinner;
    StyledButton* m_disconnect;
    TextLabel* m_status;
    TextLabel* m_notStored;
};
