#pragma once

#include "theme/Card.h"

class AppStore;
class Avatar;
class Badge;
class SymbolView;
class TextLabel;

// The seller's account: avatar, name with the verified seal, handle and id, rating, the mode
// badge, and four cells with the balance, the frozen money and the numbers of lots and deals.
class SettingsAccountCard : public Card {
    Q_OBJECT

public:
    explicit SettingsAccountCard(AppStore& store, QWidget* parent = nullptr);

    void refresh();

    // The first user-perceived character of the user name, upper-cased.
    static QString initials(const QString& username);

    Badge* modeBadge() const { return m_mode; }
    TextLabel* nameLabel() const { return m_name; }
    SymbolView* verifiedSeal() const { return m_seal; }
    TextLabel* handleLabel() const { return m_handle; }
    TextLabel* ratingLabel() const { return m_rating; }
    // The four cells' values: available, frozen, lots, deals.
    QList<TextLabel*> cellValues() const { return m_cells; }

private:
    AppStore& m_store;
    Avatar* m_avatar;
    TextLabel* m_name;
    SymbolView* m_seal;
    TextLabel* m_handle;
    TextLabel* m_rating;
    Badge* m_mode;
    QList<TextLabel*> m_cells;
};
