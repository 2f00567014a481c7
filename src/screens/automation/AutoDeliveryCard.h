#pragma once

#include "model/AppState.h"
#include "screens/automation/AutomationCard.h"

#include <QList>

class AppStore;
class FilledTextEdit;
class TextLabel;
class KeyQueueRow;

// Key issuing: the first lots marked for it with the keys waiting in their queues, each with a
// "+" that opens the stock editor, and the number of keys issued so far.
class AutoDeliveryCard : public AutomationCard {
    Q_OBJECT

public:
    explicit AutoDeliveryCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    // The lots shown, in list order: those marked for key issuing, at most kMaxRows.
    static QList<Lot> shownLots(const AppState& state);
    // Keys waiting in a lot's queue; 0 for a lot without one.
    static qint64 waitingKeys(const AppState& state, const QString& lotId);
    static qint64 deliveredTotal(const AppState& state);

    QList<KeyQueueRow*> rows() const { return m_rows; }
    TextLabel* emptyText() const { return m_empty; }
    TextLabel* deliveredText() const { return m_delivered; }
    FilledTextEdit* messageText() const { return m_message; }

    static constexpr int kMaxRows = 4;

Q_SIGNALS:
    void stockEditorRequested(const Lot& lot);

private:
    AppStore& m_store;
    QList<KeyQueueRow*> m_rows;
    TextLabel* m_empty;
    TextLabel* m_delivered;
    FilledTextEdit* m_message;
};
