/*
 * Lays out the dialog list and the open dialog side by side, connects the signals of one to the
 * other, and keeps the Tab order across both. The order is computed for the whole screen at once
 * and set again when the dialog side reports that it has been built, since its widgets can't be
 * asked for before that. Opening the screen also marks the active dialog as read.
 */
#include "screens/chats/ChatsView.h"

#include "screens/chats/ChatHeader.h"
#include "screens/chats/ChatListPane.h"
#include "screens/chats/ChatPane.h"
#include "screens/chats/ChatSearchField.h"
#include "screens/chats/Composer.h"
#include "screens/chats/ComposerEdit.h"
#include "screens/chats/MessageListView.h"
#include "screens/chats/TemplateBar.h"
#include "store/AppStore.h"
#include "theme/DividerLine.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

ChatsView::ChatsView(AppStore& store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatsView"));
    m_list = new ChatListPane(store, this);
    m_pane = new ChatPane(store, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_list);
    row->addWidget(new DividerLine(Qt::Vertical, this));
    // The stretch of 1 gives spare width to the dialog.
    row->addWidget(m_pane, 1);
    connect(&Palette::instance(), &Palette::changed, this, qOverload<>(&QWidget::update));
    connect(m_list, &ChatListPane::composeRequested, this,
            [this] { m_pane->composer()->edit()->setFocus(Qt::OtherFocusReason); });
    connect(m_list, &ChatListPane::previewStarted, m_pane, &ChatPane::holdLoading);
    connect(m_list, &ChatListPane::dialogOpened, m_pane, &ChatPane::loadHeld);
    // This first call orders whatever exists now; the connection below repeats it with the
    // dialog's widgets included.
    setReadingOrder();
    connect(m_pane, &ChatPane::dialogSideBuilt, this, &ChatsView::setReadingOrder);

    // The dialog on show when the screen opens is read now, as it is when it is chosen.
    if (const std::optional<Chat> chat = store.activeChat())
        store.markRead(chat->node);
}

void ChatsView::setReadingOrder()
{
    // Tab runs left to right, top to bottom: the list pane, then the dialog's header, history,
    // templates and composer.
    ChatListPane* list = m_list;
    ChatPane* pane = m_pane;
    QList<QWidget*> order{list->newDialogButton(), list->searchField()->edit(), list->searchField()->clearButton()};
    for (const ChatFilter filter : {ChatFilter::All, ChatFilter::Unread, ChatFilter::Pinned})
        order << list->pill(filter);
    order << list->list();
    // The dialog side joins the order once it has been built.
    if (pane->hasDialogSide())
        appendDialogOrder(order);
    // Each call links one neighbouring pair, so the list becomes a chain: for A, B, C the calls
    // are (A, B) and (B, C). Starting at 1 keeps order.at(i - 1) in range.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Call this only when hasDialogSide() is true, as setReadingOrder does: the header, message list,
// template bar and composer are used without a null check. It appends to the caller's list, so the
// link from the list pane to the header comes from the same loop as the rest.
void ChatsView::appendDialogOrder(QList<QWidget*>& order) const
{
    ChatPane* pane = m_pane;
    order << pane->header()->orderButton() << pane->header()->menuButton() << pane->messages();
    for (StyledButton* chip : pane->templateBar()->chips())
        order << chip;
    order << pane->templateBar()->addButton() << pane->composer()->attachButton() << pane->composer()->edit()
          << pane->composer()->sendButton();
}

void ChatsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
