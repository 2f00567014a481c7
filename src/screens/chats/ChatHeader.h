#pragma once

#include "model/AppState.h"

#include <QWidget>

#include <optional>

class AppStore;
class Avatar;
class Badge;
class QAction;
class QMenu;
class StyledButton;
class SymbolView;
class TextLabel;

// The head of the open dialog: the buyer's avatar, name and status line, the linked order and the
// menu of dialog actions. It is updated in place when the dialog or the store changes.
class ChatHeader : public QWidget {
    Q_OBJECT

public:
    explicit ChatHeader(AppStore& store, QWidget* parent = nullptr);

    // Shows `chat`; the header keeps the node for its actions.
    void setChat(const Chat& chat);
    void refresh();

    StyledButton* orderButton() const { return m_orderButton; }
    StyledButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    Badge* supportBadge() const { return m_supportBadge; }
    Badge* liveBadge() const { return m_liveBadge; }
    // Shown while automation leaves the dialog alone.
    Badge* pausedBadge() const { return m_pausedBadge; }
    QAction* pauseAction() const { return m_pauseAction; }
    TextLabel* statusLabel() const { return m_status; }

    // The first order of the state with the dialog's order id, if any.
    std::optional<Order> linkedOrder() const;
    void openOrder();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppStore& m_store;
    Chat m_chat;
    Avatar* m_avatar;
    TextLabel* m_name;
    Badge* m_supportBadge;
    Badge* m_pausedBadge;
    SymbolView* m_dot;
    TextLabel* m_status;
    TextLabel* m_separator;
    TextLabel* m_game;
    Badge* m_liveBadge;
    StyledButton* m_orderButton;
    StyledButton* m_menuButton;
    QMenu* m_menu;
    QAction* m_openOrderAction = nullptr;
    QAction* m_raiseGameAction = nullptr;
    QAction* m_pauseAction = nullptr;
};
