#pragma once

#include "model/AppState.h"

#include <QWidget>

#include <optional>

class AppStore;
class OrderDetailReview;
class StyledButton;

// The order sheet: one order in full, with its figures, dates, review and history, and the
// seller's actions on it (refund with a second confirming click, complete, answer the review, go
// to the buyer's dialog). It shows the order as it was when the sheet opened and closes itself,
// by clearing the store's showOrder, after every action that changes data.
class OrderDetailView : public QWidget {
    Q_OBJECT

public:
    explicit OrderDetailView(AppStore& store, QWidget* parent = nullptr);

    const Order& order() const { return m_order; }
    bool confirmRefund() const { return m_confirmRefund; }

    // The buyer's dialog: the first one in the store's order whose name is exactly the buyer's.
    static std::optional<Chat> buyerChat(const QList<Chat>& chats, const QString& buyer);
    // What the seller gets: the price less the order's own fee, negative when the fee is larger.
    static double payout(const Order& order);
    static bool canRefund(const Order& order);
    static bool canComplete(const Order& order);
    static QString refundText(bool confirming);

    QSize sizeHint() const override { return QSize(560, 660); }
    QSize minimumSizeHint() const override { return QSize(420, 320); }

    // Each is null when the order does not offer it.
    StyledButton* writeButton() const { return m_write; }
    StyledButton* refundButton() const { return m_refund; }
    StyledButton* completeButton() const { return m_complete; }
    OrderDetailReview* review() const { return m_review; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildHeader();
    QWidget* buildContent();
    QWidget* buildFooter();
    void close();
    void writeToBuyer();
    void refund();
    void complete();
    void sendReply();
    OrderDetailReview* buildReview(QWidget* parent);

    AppStore& m_store;
    Order m_order;
    bool m_confirmRefund = false;
    std::optional<QString> m_buyerNode;
    StyledButton* m_write = nullptr;
    StyledButton* m_refund = nullptr;
    StyledButton* m_complete = nullptr;
    OrderDetailReview* m_review = nullptr;
};
