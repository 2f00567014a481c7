#pragma once

#include "screens/automation/AutomationCard.h"

class AppStore;
class SettingStepper;
class StyledButton;
class TextLabel;

// Automatic raising: the interval and the random delay, the last run, and a manual raise.
class AutoRaiseCard : public AutomationCard {
    Q_OBJECT

public:
    explicit AutoRaiseCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    SettingStepper* interval() const { return m_interval; }
    SettingStepper* jitter() const { return m_jitter; }
    TextLabel* lastRun() const { return m_lastRun; }
    TextLabel* activeCount() const { return m_active; }
    StyledButton* raiseNow() const { return m_raiseNow; }

private:
    AppStore& m_store;
    SettingStepper* m_interval;
    SettingStepper* m_jitter;
    TextLabel* m_lastRun;
    StyledButton* m_raiseNow;
    TextLabel* m_active;
};
