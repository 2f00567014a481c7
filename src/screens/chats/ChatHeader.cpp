/*
 * Builds the widgets and menu actions once in the constructor; refresh() then rewrites their
 * texts, colours, visibility and enabled state from the held chat copy and the store. setChat()
 * replaces that copy and refreshes, and store signals refresh again when live mode, orders or
 * messages change. Button and menu handlers read m_chat when they fire, so they act on the dialog
 * shown at that moment. The pause, the linked order and live mode are asked of the store on each
 * refresh and not kept here.
 */
#include "screens/chats/ChatHeader.h"

#include "screens/chats/ChatDialogActions.h"
#include "screens/chats/ChatOrderButtonStyle.h"
#include "store/AppStore.h"
#include "theme/Avatar.h"
#include "theme/Badge.h"
#include "theme/Fonts.h"
#include "theme/IconButtonStyle.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"
#include "theme/SymbolView.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kAvatarSize = 38.0;
constexpr qreal kDot = 5.0;  // the presence dot of the status line

} // namespace

ChatHeader::ChatHeader(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("chatHeader"));

    m_avatar = new Avatar(QString(), QColor(), kAvatarSize, false, this);

    m_name = new TextLabel(QString(), Fonts::text(14, QFont::DemiBold), Palette::Role::text, this);
    m_name->setObjectName(QStringLiteral("chatHeaderName"));
    m_name->setElide(Qt::ElideRight);
    m_supportBadge = new Badge(QStringLiteral("FunPay"), Palette::Role::blue, false, this);
    m_supportBadge->setObjectName(QStringLiteral("supportBadge"));
    m_pausedBadge = new Badge(QStringLiteral("Без автоответов"), Palette::Role::amber, false, this);
    m_pausedBadge->setObjectName(QStringLiteral("pausedBadge"));
    m_pausedBadge->setToolTip(QStringLiteral("Автоматизация не отвечает в этом диалоге"));
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(m_name, 0);
    nameRow->addWidget(m_supportBadge, 0, Qt::AlignVCenter);
    nameRow->addWidget(m_pausedBadge, 0, Qt::AlignVCenter);
    // The stretch absorbs the spare width, so the badges stay beside the name instead of drifting
    // to the far edge.
    nameRow->addStretch(1);

    m_dot = new SymbolView(QString(), kDot, Palette::Role::textMuted, this);
    m_status = new TextLabel(QString(), Fonts::text(10.5), Palette::Role::textMuted, this);
    m_status->setObjectName(QStringLiteral("chatHeaderStatus"));
    m_separator = new TextLabel(QStringLiteral("·"), Fonts::text(10.5), Palette::Role::textMuted, this);
    m_game = new TextLabel(QString(), Fonts::text(10.5, QFont::Medium), Palette::Role::textSecondary, this);
    m_game->setObjectName(QStringLiteral("chatHeaderGame"));
    m_game->setElide(Qt::ElideRight);
    m_liveBadge = new Badge(QStringLiteral("LIVE"), Palette::Role::green, false, this);
    m_liveBadge->setObjectName(QStringLiteral("liveBadge"));
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(5);
    statusRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_status);
    statusRow->addWidget(m_separator);
    statusRow->addWidget(m_game);
    statusRow->addWidget(m_liveBadge, 0, Qt::AlignVCenter);
    statusRow->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addLayout(nameRow);
    column->addLayout(statusRow);

    m_orderButton = new StyledButton(ChatOrderButtonStyle(), QString(), QStringLiteral("shippingbox.fill"), this);
    m_orderButton->setObjectName(QStringLiteral("orderButton"));
    m_menuButton = new StyledButton(IconButtonStyle(false, Palette::Role::textSecondary), QString(),
                                    QStringLiteral("ellipsis"), this);
    m_menuButton->setObjectName(QStringLiteral("chatMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("Действия с диалогом"));
    // The button has an icon but no text, so the tooltip also serves as the name a screen reader
    // announces.
    m_menuButton->setAccessibleName(m_menuButton->toolTip());

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("chatMenu"));
    // The slot parameter is generic because each lambda has its own type; passing `this` as
    // context ends the connection when the header is destroyed.
    const auto addAction = [this](const QString& text, const QString& name, auto slot) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Only the actions whose state refresh() changes are kept as members; the others are not
    // touched after this.
    m_openOrderAction =
        addAction(QStringLiteral("Открыть заказ"), QStringLiteral("openOrderAction"), [this] { openOrder(); });
    m_raiseGameAction = addAction(QStringLiteral("Поднять лоты в разделе"), QStringLiteral("raiseGameAction"),
                                  [this] { m_store.raise(m_chat.game); });
    m_menu->addSeparator();
    addAction(QStringLiteral("Пометить непрочитанным"), QStringLiteral("markUnreadAction"),
              [this] { ChatDialogActions::markUnread(m_store, m_chat.node); });
    addAction(QStringLiteral("Закрепить / открепить"), QStringLiteral("togglePinAction"),
              [this] { ChatDialogActions::togglePin(m_store, m_chat.node); });
    addAction(QStringLiteral("Скопировать ID чата"), QStringLiteral("copyIdAction"),
              [this] { ChatDialogActions::copyId(m_store, m_chat.node); });
    m_menu->addSeparator();
    m_pauseAction = addAction(QStringLiteral("Не отвечать автоматически"), QStringLiteral("pauseAutomationAction"),
                              [this] { ChatDialogActions::togglePaused(m_store, m_chat.node); });
    // A checkable action flips its own mark when triggered; refresh() sets the mark from the
    // store's pause state.
    m_pauseAction->setCheckable(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 14, 12);
    row->setSpacing(11);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    // Only the text column has a stretch factor, so it takes the spare width and the two buttons
    // sit at the right edge.
    row->addLayout(column, 1);
    row->addWidget(m_orderButton, 0, Qt::AlignVCenter);
    row->addWidget(m_menuButton, 0, Qt::AlignVCenter);

    connect(m_orderButton, &QAbstractButton::clicked, this, &ChatHeader::openOrder);
    connect(m_menuButton, &QAbstractButton::clicked, this, [this] {
        // Lines up the right edges of menu and button, 2 pixels below it: a 28-pixel button and a
        // 200-pixel menu give an x offset of 28 - 200 = -172. The size hint is used because a menu
        // not yet shown has no final width.
        m_menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width() - m_menu->sizeHint().width(),
                                                       m_menuButton->height() + 2)));
    });
    connect(&m_store, &AppStore::liveModeChanged, this, &ChatHeader::refresh);
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        // A new message may name the dialog's order.
        if (parts.testFlag(StatePart::Orders) || parts.testFlag(StatePart::Messages))
            refresh();
        // A settings change only repaints the order button; its text and status stay as the last
        // refresh() left them.
        if (parts.testFlag(StatePart::Settings))
            m_orderButton->update();
    });
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
}

void ChatHeader::setChat(const Chat& chat)
{
    // A copy, so the header shows this snapshot until the next setChat(); refresh() alone does not
    // fetch the chat again.
    m_chat = chat;
    refresh();
}

std::optional<Order> ChatHeader::linkedOrder() const
{
    return m_store.dialogOrder(m_chat.node);
}

void ChatHeader::openOrder()
{
    // Looked up again at the click, because the order may have gone since the last refresh(); in
    // that case nothing opens.
    if (const auto order = linkedOrder())
        m_store.setShowOrder(*order);
}

void ChatHeader::refresh()
{
    m_avatar->setInitials(m_chat.initials());
    m_avatar->setColor(Palette::fromHex(m_chat.color));
    m_avatar->setOnline(m_chat.online);
    m_name->setText(m_chat.name);
    m_supportBadge->setVisible(m_chat.isSupport());
    // One reading drives both the badge and the menu's check mark, so the two agree.
    const bool paused = m_store.isChatPaused(m_chat.node);
    m_pausedBadge->setVisible(paused);
    m_pauseAction->setChecked(paused);
    m_dot->setTint(m_chat.online ? Palette::Role::green : Palette::Role::textMuted);
    m_status->setText(m_chat.online ? QStringLiteral("в сети") : QStringLiteral("был(а) недавно"));
    m_separator->setVisible(!m_chat.game.isEmpty());
    m_game->setVisible(!m_chat.game.isEmpty());
    m_game->setText(m_chat.game);
    m_liveBadge->setVisible(m_store.liveMode().isLive());

    // The dialog's own order, or the known order one of its messages names.
    const auto order = linkedOrder();
    // Without a known order the chat's own order id is the fallback: the button then shows the
    // number with no status or tooltip, and a click finds no order to open. When both are missing
    // the id is empty and the button is hidden.
    const QString orderId = order ? order->id : m_chat.orderId;
    m_orderButton->setVisible(!orderId.isEmpty());
    m_orderButton->setText(QStringLiteral("#") + orderId);
    m_orderButton->setLook(ChatOrderButtonStyle(order ? order->statusTitle() : QString()));
    m_orderButton->setToolTip(order ? QStringLiteral("Открыть заказ") : QString());
    m_orderButton->setAccessibleName(QStringLiteral("Заказ #") + orderId +
                                     (order ? QStringLiteral(", ") + order->statusTitle() : QString()));
    // Items that could not act are shown disabled rather than doing nothing when chosen.
    m_openOrderAction->setEnabled(order.has_value());
    // Raising goes by the chat's game, so a dialog without one has nothing to raise.
    m_raiseGameAction->setEnabled(!m_chat.game.isEmpty());
}

void ChatHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
