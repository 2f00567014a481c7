/*
 * Declares a card whose controls mirror the store's settings, with accessors that hand out the
 * controls themselves.
 */
#pragma once

#include "theme/Card.h"

class AppStore;
class MiniSwitch;
class SettingsTextField;

// Order notifications, the new-message sound and the balance threshold.
class SettingsNotificationsCard : public Card {
    Q_OBJECT

public:
    explicit SettingsNotificationsCard(AppStore& store, QWidget* parent = nullptr);

    // Copies the stored settings into the controls; call it after every settings change, since
    // nothing in the card does so.
    void refresh();

    MiniSwitch* ordersSwitch() const { return m_orders; }
    MiniSwitch* soundSwitch() const { return m_sound; }
    SettingsTextField* thresholdField() const { return m_threshold; }

private:
    void commitThreshold();

    AppStore& m_store;
    MiniSwitch* m_orders;
    MiniSwitch* m_sound;
    SettingsTextField* m_threshold;
};
