#pragma once

#include "theme/Card.h"

#include <QTimer>

class AppStore;
class TextLabel;

// How gently the account is treated, while connected: the last pass that got through, the
// requests of the last minute against the budget, the pause after a failure, and the rhythm of
// the readings. Hidden in demo mode.
class SettingsConnectionPanel : public Card {
    Q_OBJECT

public:
    explicit SettingsConnectionPanel(AppStore& store, QWidget* parent = nullptr);

    TextLabel* lastPassLabel() const { return m_lastPass; }
    TextLabel* requestsLabel() const { return m_requests; }
    TextLabel* backoffLabel() const { return m_backoff; }
    TextLabel* rhythmLabel() const { return m_rhythm; }

    static constexpr int kBudgetPerMinute = 20;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    AppStore& m_store;
    QTimer m_tick;  // the seconds since the last pass and until the next try move on
    TextLabel* m_lastPass;
    TextLabel* m_requests;
    TextLabel* m_backoff;
    TextLabel* m_rhythm;
};
