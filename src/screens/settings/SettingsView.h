#pragma once

#include "store/StoreTypes.h"

#include <QWidget>

class AppStore;
class SettingsAboutCard;
class SettingsAccountCard;
class SettingsAppearanceCard;
class SettingsBackgroundCard;
class SettingsConnectionCard;
class SettingsConnectionPanel;
class SettingsDataCard;
class SettingsNotificationsCard;

// The settings screen: the account, the connection to the marketplace (the only place live mode
// starts and stops), the look, notifications and the data. It keeps only the key being typed and
// whether it is shown; the rest is read from the store and changed through it.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    explicit SettingsView(AppStore& store, QWidget* parent = nullptr);

    SettingsAccountCard* accountCard() const { return m_account; }
    SettingsConnectionCard* connectionCard() const { return m_connection; }
    SettingsConnectionPanel* connectionPanel() const { return m_connectionPanel; }
    SettingsAppearanceCard* appearanceCard() const { return m_appearance; }
    SettingsNotificationsCard* notificationsCard() const { return m_notifications; }
    SettingsDataCard* dataCard() const { return m_data; }
    SettingsAboutCard* aboutCard() const { return m_about; }
    SettingsBackgroundCard* backgroundCard() const { return m_background; }

private:
    void onStateChanged(StateParts parts);

    AppStore& m_store;
    SettingsAccountCard* m_account;
    SettingsConnectionCard* m_connection;
    SettingsConnectionPanel* m_connectionPanel;
    SettingsAppearanceCard* m_appearance;
    SettingsNotificationsCard* m_notifications;
    SettingsDataCard* m_data;
    SettingsAboutCard* m_about;
    SettingsBackgroundCard* m_background;
};
