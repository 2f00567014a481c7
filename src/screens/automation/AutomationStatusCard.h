#pragma once

#include "theme/Card.h"

#include <QList>

class AppStore;
class QHBoxLayout;
class StyledButton;
class TextLabel;

// What automation is doing now: the mode in plain words, today's automatic replies and key
// issues, and the dialogs the seller asked it to leave alone, each of which a click hands back.
class AutomationStatusCard : public Card {
    Q_OBJECT

public:
    explicit AutomationStatusCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    TextLabel* modeText() const { return m_mode; }
    TextLabel* countsText() const { return m_counts; }
    TextLabel* pausedEmpty() const { return m_pausedEmpty; }
    // One button per paused dialog, in the order they were paused.
    QList<StyledButton*> pausedButtons() const { return m_paused; }

    static QString modeDescription(const QString& mode);
    static constexpr int kMaxShown = 5;

private:
    AppStore& m_store;
    TextLabel* m_mode;
    TextLabel* m_counts;
    TextLabel* m_pausedEmpty;
    TextLabel* m_more;
    QHBoxLayout* m_pausedRow;
    QList<StyledButton*> m_paused;
    QStringList m_pausedShown;
};
