/*
 * Builds the sheet for one order once, in the constructor, from a copy of the order taken out of
 * the store: a header, a scrolling body and a footer whose buttons depend on the order's status
 * and on whether a dialog with the buyer exists. Clicks come back to the private handlers, which
 * write to the store by order id and then clear the store's shown order to end the sheet. The
 * exception is a review answer sent with live data: there the copy is refreshed from the store and
 * only the review block is rebuilt in place.
 */
#include "screens/orders/OrderDetailView.h"

#include "model/Fmt.h"
#include "screens/orders/OrderDetailCell.h"
#include "screens/orders/OrderDetailFooter.h"
#include "screens/orders/OrderDetailInfoLine.h"
#include "screens/orders/OrderDetailReview.h"
#include "screens/orders/OrderDetailTimelineRow.h"
#include "screens/orders/OrdersRow.h"
#include "store/AppStore.h"
#include "theme/Badge.h"
#include "theme/DividerLine.h"
#include "theme/Fonts.h"
#include "theme/GhostButtonStyle.h"
#include "theme/IconButtonStyle.h"
#include "theme/OrderStatusBadge.h"
#include "theme/PrimaryButtonStyle.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "widgets/MarketplacePage.h"
#include "widgets/ConfirmKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

// The order is copied, so later store changes do not alter what the sheet shows. With no order
// chosen in the store, the sheet is built around a default-constructed Order.
OrderDetailView::OrderDetailView(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_order(store.showOrder().value_or(Order()))
{
    setObjectName(QStringLiteral("orderDetail"));
    setAccessibleName(QStringLiteral("Заказ #") + m_order.id);
    // This has to come before buildFooter(), which decides from m_buyerNode whether to create the
    // write button at all.
    if (const std::optional<Chat> chat = buyerChat(store.state().chats, m_order.buyer))
        m_buyerNode = chat->node;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new DividerLine(this));
    // Only the body has a stretch factor, so it takes the spare height while header and footer
    // keep their own.
    column->addWidget(buildContent(), 1);
    column->addWidget(new DividerLine(this));
    column->addWidget(buildFooter());
}

// The comparison is exact and case-sensitive, and the first match wins when two chats share a
// name. No match gives nullopt, which leaves the footer without its write button.
std::optional<Chat> OrderDetailView::buyerChat(const QList<Chat>& chats, const QString& buyer)
{
    for (const Chat& chat : chats)
        if (chat.name == buyer)
            return chat;
    return std::nullopt;
}

// For example, a price of 1000 with a fee of 100 gives 900. The fee is taken as an amount, not as
// a percentage.
double OrderDetailView::payout(const Order& order)
{
    return order.price - order.fee;
}

// Everything except an already refunded order qualifies, so a completed order still offers a
// refund.
bool OrderDetailView::canRefund(const Order& order)
{
    return order.status != u"refunded";
}

// Only these two statuses qualify; a completed, refunded or unknown status leaves the footer
// without the button.
bool OrderDetailView::canComplete(const Order& order)
{
    return order.status == u"paid" || order.status == u"delivered";
}

// The question replaces the usual label after the first click, while refund() waits for the
// second.
QString OrderDetailView::refundText(bool confirming)
{
    return confirming ? QStringLiteral("Точно вернуть?") : QStringLiteral("Вернуть средства");
}

QWidget* OrderDetailView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(12);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    auto* title = new TextLabel(QStringLiteral("Заказ #") + m_order.id, Fonts::text(17, QFont::Bold),
                                Palette::Role::text, header);
    title->setObjectName(QStringLiteral("orderTitle"));
    // A long id is cut with an ellipsis instead of pushing the status badge and the close button
    // out of the row.
    title->setElide(Qt::ElideRight);
    titleLine->addWidget(title, 0);
    auto* status = new OrderStatusBadge(m_order.status, OrderStatusBadge::Size::Large, header);
    status->setObjectName(QStringLiteral("orderStatus"));
    titleLine->addWidget(status, 0, Qt::AlignVCenter);
    // The stretch takes the rest of the line, so the badge stays right beside the title.
    titleLine->addStretch(1);
    titles->addLayout(titleLine);
    auto* game = new TextLabel(m_order.game, Fonts::text(11.5), Palette::Role::textMuted, header);
    game->setElide(Qt::ElideRight);
    titles->addWidget(game);
    row->addLayout(titles, 1);

    auto* close = new StyledButton(IconButtonStyle(false, Palette::Role::textSecondary), QString(),
                                   QStringLiteral("xmark"), header);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setToolTip(QStringLiteral("Закрыть"));
    // The button has an icon and no text, so a screen reader gets its name from the tooltip.
    close->setAccessibleName(close->toolTip());
    // This is the class's own close(), which hides QWidget::close(): it clears the store's shown
    // order and does not close the widget itself.
    connect(close, &QAbstractButton::clicked, this, &OrderDetailView::close);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* OrderDetailView::buildContent()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("orderContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With a resizable widget the body follows the viewport's width, so long text has to wrap or
    // elide and scrolling is vertical only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a stop of its own for Tab: the keyboard goes from control to control, and the area
    // scrolls to whichever of its controls takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    // It has no parent yet because setWidget() below gives it to the scroll area, which then owns
    // it.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    // Title and its badges.
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setContentsMargins(0, 0, 0, 0);
    titleBlock->setSpacing(8);
    auto* title = new TextLabel(m_order.title, Fonts::text(14, QFont::DemiBold), Palette::Role::text, content);
    title->setObjectName(QStringLiteral("orderLotTitle"));
    title->setWordWrap(true);
    titleBlock->addWidget(title);
    auto* badges = new QHBoxLayout;
    badges->setContentsMargins(0, 0, 0, 0);
    badges->setSpacing(6);
    // An order whose title named no lot of the shop (or two) has neither.
    if (!m_order.game.isEmpty())
        badges->addWidget(new Badge(m_order.game, Palette::Role::blue, false, content));
    if (!m_order.lotId.isEmpty())
        badges->addWidget(new Badge(QStringLiteral("лот ") + m_order.lotId, Palette::Role::textMuted, false, content));
    badges->addWidget(new Badge(QStringLiteral("комиссия 10%"), Palette::Role::textMuted, false, content));
    badges->addStretch(1);
    titleBlock->addLayout(badges);
    column->addLayout(titleBlock);

    // The four figures.
    auto* cells = new QHBoxLayout;
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(10);
    // Each call adds a cell with the same stretch factor of 1. The object name is the handle by
    // which a cell can be found from outside.
    const auto cell = [&](const QString& name, const QString& caption, const QString& icon, const QString& value) {
        auto* widget = new OrderDetailCell(caption, icon, value, content);
        widget->setObjectName(name);
        cells->addWidget(widget, 1);
    };
    cell(QStringLiteral("orderBuyerCell"), QStringLiteral("Покупатель"), QStringLiteral("person.fill"), m_order.buyer);
    cell(QStringLiteral("orderPriceCell"), QStringLiteral("Цена"), QStringLiteral("rublesign.circle.fill"),
         Fmt::money(m_order.price));
    cell(QStringLiteral("orderFeeCell"), QStringLiteral("Комиссия"), QStringLiteral("percent"),
         OrdersRow::feeText(m_order.fee));
    cell(QStringLiteral("orderPayoutCell"), QStringLiteral("К получению"), QStringLiteral("banknote.fill"),
         Fmt::money(payout(m_order)));
    column->addLayout(cells);

    column->addWidget(new OrderDetailInfoLine(m_order.createdAt, content));

    // Without a review m_review stays null, and both review() callers and sendReply() have to
    // allow for that.
    if (m_order.review) {
        m_review = buildReview(content);
        column->addWidget(m_review);
    }

    auto* history = new QVBoxLayout;
    history->setContentsMargins(0, 0, 0, 0);
    history->setSpacing(2);
    history->addWidget(new TextLabel(QStringLiteral("История"), Fonts::text(11, QFont::DemiBold),
                                     Palette::Role::textSecondary, content));
    history->addSpacing(4);
    const QList<OrderDetailTimelineRow::Step> steps = OrderDetailTimelineRow::stepsFor(m_order);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        auto* step = new OrderDetailTimelineRow(steps.at(i), content);
        // The names count from zero in display order: orderStep_0, orderStep_1 and so on.
        step->setObjectName(QStringLiteral("orderStep_%1").arg(i));
        history->addWidget(step);
    }
    column->addLayout(history);
    // When the body is taller than its content, the spare room gathers here at the bottom and does
    // not spread between the blocks.
    column->addStretch(1);

    // The layout is already in place at this point; QScrollArea needs it set before the widget is
    // handed over.
    scroll->setWidget(content);
    return scroll;
}

// Writing and refunding sit on the left and completing on the right, pushed apart by the stretch.
// A button that the order does not offer is never created, so its member stays null.
QWidget* OrderDetailView::buildFooter()
{
    auto* footer = new OrderDetailFooter(this);
    QHBoxLayout* row = footer->row();
    if (m_buyerNode) {
        m_write = new StyledButton(GhostButtonStyle(Palette::Role::blue), QStringLiteral("Написать покупателю"),
                                   QStringLiteral("bubble.left"), footer);
        m_write->setObjectName(QStringLiteral("orderWriteBuyer"));
        connect(m_write, &QAbstractButton::clicked, this, &OrderDetailView::writeToBuyer);
        row->addWidget(m_write);
    }
    if (canRefund(m_order)) {
        m_refund = new StyledButton(GhostButtonStyle(Palette::Role::red), refundText(false), QString(), footer);
        m_refund->setObjectName(QStringLiteral("orderRefund"));
        connect(m_refund, &QAbstractButton::clicked, this, &OrderDetailView::refund);
        row->addWidget(m_refund);
    }
    row->addStretch(1);
    if (canComplete(m_order)) {
        m_complete = new StyledButton(PrimaryButtonStyle(ThemeColor::named(m_store.accountAccent())),
                                      QStringLiteral("Завершить сделку"), QString(), footer);
        m_complete->setObjectName(QStringLiteral("orderComplete"));
        connect(m_complete, &QAbstractButton::clicked, this, &OrderDetailView::complete);
        row->addWidget(m_complete);
    }
    // An order with nothing to do keeps its band, so the sheet keeps its shape.
    footer->setMinimumHeight(GhostButtonStyle().sizeHint(QStringLiteral("Ж"), QString()).height() +
                             2 * OrderDetailFooter::kInset);
    return footer;
}

// Walks Qt's focus chain from the focused widget and stops at the first descendant that is
// visible, enabled, accepts Tab and has no focus proxy. The chain is a ring through the whole
// window, so widgets outside the sheet are stepped over, not taken as its end.
bool OrderDetailView::focusNextPrevChild(bool next)
{
    // The sheet is modal: Tab past its last control comes back to its first, rather than wandering
    // into the dimmed window underneath.
    QWidget* current = QApplication::focusWidget();
    // With the focus outside the sheet there is no starting point inside it, so Qt's default
    // applies.
    if (current == nullptr || !isAncestorOf(current))
        return QWidget::focusNextPrevChild(next);
    QWidget* candidate = current;
    // The walk ends on coming back to the start, which means that no other control qualifies; the
    // step limit bounds it in case the chain never returns there.
    for (int steps = 0; steps < 10'000; ++steps) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == nullptr || candidate == current)
            break;
        if (isAncestorOf(candidate) && candidate->isVisibleTo(this) && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus) && candidate->focusProxy() == nullptr) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void OrderDetailView::close()
{
    m_store.setShowOrder(std::nullopt);
}

// The chat is selected before the section is switched and the sheet is dismissed last. The stored
// node is used, so a chat renamed while the sheet is open is still the one selected.
void OrderDetailView::writeToBuyer()
{
    if (!m_buyerNode)
        return;
    m_store.setSelectedChat(*m_buyerNode);
    m_store.select(AppSection::Chats);
    close();
}

void OrderDetailView::refund()
{
    // The first click only arms the button and changes its label; the second reaches the store.
    // Nothing in this class disarms it, so a new sheet is what starts again from false.
    if (!m_confirmRefund) {
        m_confirmRefund = true;
        m_refund->setText(refundText(true));
        // The question differs in width from the first label, so the layout is told to ask for the
        // size again.
        m_refund->updateGeometry();
        return;
    }
    m_store.updateOrder(m_order.id, QStringLiteral("refunded"));
    close();
}

// Unlike a refund, this takes effect on the first click.
void OrderDetailView::complete()
{
    m_store.updateOrder(m_order.id, QStringLiteral("completed"));
    close();
}

// Used for the first build and again by sendReply(), so the connections belong here: a replaced
// block needs them made anew. Either button may be null, depending on what the review block
// offers.
OrderDetailReview* OrderDetailView::buildReview(QWidget* parent)
{
    auto* review = new OrderDetailReview(m_order, m_store.liveData(), parent);
    if (StyledButton* send = review->sendButton()) {
        connect(send, &QAbstractButton::clicked, this, &OrderDetailView::sendReply);
        ConfirmKeys::attach(review, send);
    }
    if (StyledButton* open = review->openPageButton())
        connect(open, &QAbstractButton::clicked, this, [this] {
            // The id is read from m_order at the moment of the click. The view is the connection's
            // context object, so the lambda cannot run after the view is destroyed.
            MarketplacePage::open(m_store, m_store.orderPageUrl(m_order.id),
                                  QStringLiteral("Страница заказа #") + m_order.id);
        });
    return review;
}

void OrderDetailView::sendReply()
{
    // The check is repeated here, so an answer that canSend() rejects never reaches the store,
    // whichever way the handler was triggered.
    if (!m_review || !OrderDetailReview::canSend(m_review->reply()))
        return;
    m_store.replyReview(m_order.id, m_review->reply());
    if (!m_store.liveData()) {
        close();
        return;
    }
    // Nothing has reached the marketplace yet: the sheet stays, shows the kept answer and offers
    // the order's page, where the seller publishes it.
    for (const Order& order : m_store.state().orders)
        if (order.id == m_order.id)
            m_order = order;
    OrderDetailReview* previous = m_review;
    m_review = buildReview(previous->parentWidget());
    // replaceWidget() puts the new block in the old one's place and returns the old layout item,
    // which the caller has to delete. The old widget itself is not deleted by this.
    delete previous->parentWidget()->layout()->replaceWidget(previous, m_review);
    // This handler runs inside a click signal from a button of the old block, so deleting the
    // block at once would destroy the sender in the middle of its signal.
    previous->deleteLater();
    // The send button that was just used goes away with the old block, so the focus moves on to
    // the next useful control.
    if (StyledButton* open = m_review->openPageButton())
        open->setFocus(Qt::OtherFocusReason);
}
