#pragma once

#include "model/AppState.h"
#include "store/StoreTypes.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AIAssistantCard;
class AIConnectionCheck;
class AppStore;
class AutoDeliveryCard;
class AutoRaiseCard;
class AutoReplyCard;
class AutomationConfirmSheet;
class AutomationStatusCard;
class AutomationLogCard;
class AutomationRulesCard;
class AwayReplyCard;
class NotificationsCard;
class QScrollArea;
class SegmentedChoice;
class StatusPill;
class StockEditorOverlay;
class StockEditorSheet;

// The automation screen: every automation setting on six cards, the auto-reply rules and the
// newest log entries, in one scrolling page. Settings are written through the store as they are
// edited. The screen's own state is the AI check's result line and the lot whose stock editor is
// open; both go away with the screen.
class AutomationView : public QWidget {
    Q_OBJECT

public:
    explicit AutomationView(AppStore& store, QWidget* parent = nullptr);
    ~AutomationView() override;

    // Checks the AI server at the stored address; the result line shows on the AI card.
    void checkAI();
    QString aiStatus() const;

    const std::optional<Lot>& stockLot() const { return m_stockLot; }
    void openStockEditor(const Lot& lot);
    void closeStockEditor();
    StockEditorSheet* stockEditor() const;

    // The master switch: "on" is asked for in a sheet the first time in a run.
    void requestMode(const QString& mode);
    AutomationConfirmSheet* confirmSheet() const;
    SegmentedChoice* modePicker() const { return m_modePicker; }
    AutomationStatusCard* statusCard() const { return m_status; }

    QScrollArea* scrollArea() const { return m_scroll; }
    StatusPill* raisePill() const { return m_raisePill; }
    StatusPill* replyPill() const { return m_replyPill; }
    StatusPill* deliveryPill() const { return m_deliveryPill; }
    AutoRaiseCard* raiseCard() const { return m_raise; }
    AutoReplyCard* replyCard() const { return m_reply; }
    AutoDeliveryCard* deliveryCard() const { return m_delivery; }
    AwayReplyCard* awayCard() const { return m_away; }
    AIAssistantCard* aiCard() const { return m_ai; }
    NotificationsCard* notificationsCard() const { return m_notifications; }
    AutomationRulesCard* rulesCard() const { return m_rules; }
    AutomationLogCard* logCard() const { return m_log; }

    static QString subtitle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onStateChanged(StateParts parts);
    void closeConfirm();

    AppStore& m_store;
    QScrollArea* m_scroll;
    SegmentedChoice* m_modePicker;
    AutomationStatusCard* m_status;
    StatusPill* m_raisePill;
    StatusPill* m_replyPill;
    StatusPill* m_deliveryPill;
    AutoRaiseCard* m_raise;
    AutoReplyCard* m_reply;
    AutoDeliveryCard* m_delivery;
    AwayReplyCard* m_away;
    AIAssistantCard* m_ai;
    NotificationsCard* m_notifications;
    AutomationRulesCard* m_rules;
    AutomationLogCard* m_log;
    AIConnectionCheck* m_check;
    std::optional<Lot> m_stockLot;
    QPointer<StockEditorOverlay> m_stockOverlay;
    QPointer<StockEditorOverlay> m_confirmOverlay;
};
