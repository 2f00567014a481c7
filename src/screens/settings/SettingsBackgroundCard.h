#pragma once

#include "theme/Card.h"

#include <functional>

class AppStore;
class MiniSwitch;
class TextLabel;

// What Tarvello does without its window: stay in the tray after the window is closed, start at
// login, and connect by itself at every start. The first and the last are settings of the state;
// the login start is the desktop's autostart entry, which the program that shows this card hands
// in (without it, the row is not shown).
class SettingsBackgroundCard : public Card {
    Q_OBJECT

public:
    explicit SettingsBackgroundCard(AppStore& store, QWidget* parent = nullptr);

    struct Autostart {
        std::function<bool()> isEnabled;
        // False when the entry could not be written or removed.
        std::function<bool(bool)> setEnabled;
    };
    void setAutostart(Autostart autostart);
    // Without a tray, closing the window ends the program whatever the setting says; the card says so.
    void setTrayAvailable(bool available);

    void refresh();

    MiniSwitch* backgroundSwitch() const { return m_background; }
    MiniSwitch* autostartSwitch() const { return m_autostart; }
    MiniSwitch* connectSwitch() const { return m_connect; }
    TextLabel* noTrayHint() const { return m_noTray; }

private:
    void toggleAutostart();

    AppStore& m_store;
    Autostart m_autostartHooks;
    MiniSwitch* m_background;
    MiniSwitch* m_autostart;
    MiniSwitch* m_connect;
    QWidget* m_autostartRow;
    TextLabel* m_noTray;
};
