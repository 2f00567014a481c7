#pragma once

#include "model/AppState.h"
#include "theme/Card.h"

class OrderDetailReplyEdit;
class OrderDetailStars;
class StyledButton;

// The buyer's review in the order sheet: its stars and text, the "answered" mark, the seller's
// kept answer, and while it waits for an answer, the reply box with its send button. The sheet
// decides what sending does. The marketplace's orders are answered on their own page; for them a
// kept answer comes with that note and a button to the page.
class OrderDetailReview : public Card {
    Q_OBJECT

public:
    explicit OrderDetailReview(const Order& order, bool onMarketplace, QWidget* parent = nullptr);

    OrderDetailStars* stars() const { return m_stars; }
    // Both only while the review is not answered.
    OrderDetailReplyEdit* replyEdit() const { return m_reply; }
    StyledButton* sendButton() const { return m_send; }
    QString reply() const;
    // Only for a kept answer of a marketplace order.
    StyledButton* openPageButton() const { return m_openPage; }
    static QString publishNote();

    // A reply can go once something is left after trimming spaces and tabs from both ends; line
    // breaks are not trimmed, so a reply of line breaks alone counts.
    static bool canSend(const QString& reply);

private:
    OrderDetailStars* m_stars;
    OrderDetailReplyEdit* m_reply = nullptr;
    StyledButton* m_send = nullptr;
    StyledButton* m_openPage = nullptr;
};
