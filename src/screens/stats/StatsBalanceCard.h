#pragma once

#include "model/AppState.h"
#include "theme/Card.h"

class StyledButton;
class TextLabel;

// The shop's balance: what is available, what is frozen, the rating, and the withdrawal button.
class StatsBalanceCard : public Card {
    Q_OBJECT

public:
    explicit StatsBalanceCard(QWidget* parent = nullptr);

    void setAccount(const Account& account);
    StyledButton* withdrawButton() const { return m_withdraw; }
    QString balanceText() const;
    QString frozenText() const;
    QString ratingText() const;

Q_SIGNALS:
    void withdrawRequested();

private:
    TextLabel* m_balance;
    TextLabel* m_frozen;
    TextLabel* m_rating;
    StyledButton* m_withdraw;
};
