/*
 * Lays out the dialog column and keeps its list in step with the store, which owns the filter, the
 * search and the selected chat. A click goes through openRow(), which selects the dialog and marks
 * it read at once. Navigation keys go through moveSelection() to preview(), which selects at once
 * but leaves the read mark and dialogOpened to settle() after a delay. m_previewGeneration ties
 * each delayed settle to its own preview. Signals from the store and the model bring the scroll
 * position, current row, counts and pills up to date.
 */
#include "screens/chats/ChatListPane.h"

#include "common/Clock.h"
#include "model/Fmt.h"
#include "screens/chats/ChatFilterPillStyle.h"
#include "screens/chats/ChatListModel.h"
#include "screens/chats/ChatListView.h"
#include "screens/chats/ChatRowDelegate.h"
#include "screens/chats/ChatSearchField.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/IconButtonStyle.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"
#include "theme/ThinScrollBarStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct PillEntry {
    ChatFilter filter;
    const char* label;
};

// The order of the entries is the order of the pills from left to right.
const PillEntry kPills[] = {
    {ChatFilter::All, "Все"},
    {ChatFilter::Unread, "Непрочитанные"},
    {ChatFilter::Pinned, "Закреплённые"},
};

}  // namespace

ChatListPane::ChatListPane(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("chatListPane"));
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 0);
    column->setSpacing(10);

    // Header: title and counts on the left, the new-dialog button on the right.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new TextLabel(QStringLiteral("Чаты"), Fonts::text(20, QFont::Bold), Palette::Role::text, this);
    m_counts = new TextLabel(QString(), Fonts::text(11), Palette::Role::textMuted, this);
    m_counts->setObjectName(QStringLiteral("chatCounts"));
    titles->addWidget(title);
    titles->addWidget(m_counts);
    header->addLayout(titles, 1);
    m_newDialog = new StyledButton(IconButtonStyle(false, Palette::Role::textSecondary), QString(),
                                   QStringLiteral("square.and.pencil"), this);
    m_newDialog->setObjectName(QStringLiteral("newDialogButton"));
    m_newDialog->setToolTip(QStringLiteral("Новый диалог"));
    m_newDialog->setAccessibleName(m_newDialog->toolTip());
    header->addWidget(m_newDialog, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_search = new ChatSearchField(store, this);
    column->addWidget(m_search);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(4);
    for (const PillEntry& entry : kPills) {
        auto* pill = new StyledButton(ChatFilterPillStyle(false), QString::fromUtf8(entry.label), QString(), this);
        pill->setObjectName(QStringLiteral("chatFilter_") + rawText(entry.filter));
        const ChatFilter filter = entry.filter;
        connect(pill, &QAbstractButton::clicked, this, [this, filter] { m_store.setChatFilter(filter); });
        m_pills.insert(filter, pill);
        pills->addWidget(pill);
    }
    pills->addStretch(1);
    column->addLayout(pills);

    m_model = new ChatListModel(store, this);
    m_list = new ChatListView(store, this);
    m_list->setObjectName(QStringLiteral("chatList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ChatRowDelegate(store, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(24);
    // The store owns the selection; the view's own one mirrors it, so a screen reader hears which
    // dialog is open.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and use that size for the rest, which matters in a long list.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setFocusPolicy(Qt::StrongFocus);
    // The mirrored selection must not scroll the list: the seller's place is kept, and the keys
    // scroll to the row they open themselves.
    m_list->setAutoScroll(false);
    m_list->setAccessibleName(QStringLiteral("Диалоги"));
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ThinScrollBarStyle::apply(m_list);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    // The list and the "nothing found" note share its place.
    m_nothingFound =
        new TextLabel(QStringLiteral("Ничего не найдено"), Fonts::text(12), Palette::Role::textMuted, this);
    m_nothingFound->setObjectName(QStringLiteral("chatNothingFound"));
    m_nothingFound->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nothingFound->setContentsMargins(0, 24, 0, 0);
    // Both have stretch 1 and refreshNothingFound() shows exactly one of them, so the visible one
    // takes the whole space.
    column->addWidget(m_nothingFound, 1);
    column->addWidget(m_list, 1);

    // A mouse click and an activation reported by the view take the same path, so both mark the
    // dialog read.
    connect(m_list, &QListView::clicked, this, &ChatListPane::openRow);
    connect(m_list, &ChatListView::rowActivated, this, &ChatListPane::openRow);
    connect(m_newDialog, &QAbstractButton::clicked, this, [this] {
        m_store.notify(QStringLiteral("Новый диалог появится после первого сообщения покупателя"),
                       QStringLiteral("square.and.pencil"), Tint::blue);
    });
    // A reordered list keeps the reader where they were rather than jumping to the top.
    connect(m_model, &ChatListModel::aboutToRearrange, this,
            [this] { m_savedScroll = m_list->verticalScrollBar()->value(); });
    // The layout is redone first because a scroll bar clamps values to its current range: with a
    // stale maximum of 600, a saved 900 would be cut to 600.
    connect(m_model, &ChatListModel::rearranged, this, [this] {
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(m_savedScroll);
        syncCurrentRow();
        refreshNothingFound();
    });
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Chats))
            refreshCounts();
        if (parts.testFlag(StatePart::Settings))
            m_list->viewport()->update();  // the accent of the selected row
    });
    connect(&m_store, &AppStore::chatFilterChanged, this, &ChatListPane::refreshPills);
    connect(&m_store, &AppStore::selectedChatChanged, this, [this] {
        // Only the row left and the row opened change their look; the rest of the list stays.
        const QString left = m_shownSelected;
        // The previous node has to be remembered here, as the store already holds the new one when
        // the signal arrives; an empty string means no selection.
        m_shownSelected = m_store.selectedChat().value_or(QString());
        syncCurrentRow();
        for (const QString& node : {left, m_shownSelected})
            if (const int row = node.isEmpty() ? -1 : m_model->rowOf(node); row >= 0)
                m_list->viewport()->update(m_list->visualRect(m_model->index(row)));
    });
    // The note depends on the search text as well as the row count, so it is checked even when a
    // new search leaves the rows unchanged.
    connect(&m_store, &AppStore::searchChanged, this, &ChatListPane::refreshNothingFound);
    connect(&Palette::instance(), &Palette::changed, this, [this] {
        update();
        m_list->viewport()->update();
    });
    // The signals report only later changes, so the initial state is read here by hand.
    refreshCounts();
    refreshPills();
    m_shownSelected = m_store.selectedChat().value_or(QString());
    syncCurrentRow();
    refreshNothingFound();
}

void ChatListPane::syncCurrentRow()
{
    // The keyboard goes on from the open dialog; the mirrored selection follows it.
    const int row = m_store.selectedChat() ? m_model->rowOf(*m_store.selectedChat()) : -1;
    QItemSelectionModel* selection = m_list->selectionModel();
    // The selected dialog may be filtered out of the list; then no row is highlighted, while the
    // store keeps its selection.
    if (row < 0) {
        selection->clear();
        return;
    }
    const QModelIndex index = m_model->index(row);
    // Both are checked because a row can be current without being selected; when both hold, the
    // selection model is left alone.
    if (selection->currentIndex() != index || !selection->isSelected(index))
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ChatListPane::refreshNothingFound()
{
    // Only a search can come up empty in a way worth saying; an empty filter stays quiet.
    const bool nothing = m_model->rowCount() == 0 && !m_store.search().isEmpty();
    m_nothingFound->setVisible(nothing);
    m_list->setVisible(!nothing);
}

// Turns a navigation key into a target row, previews it and scrolls to it. True means the key is
// used up, even at the end of the list where nothing moves, so the view does not act on it too; an
// empty list or another key gives false.
bool ChatListPane::moveSelection(int key)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return false;
    const int current = m_store.selectedChat() ? m_model->rowOf(*m_store.selectedChat()) : -1;
    // The number of whole rows that fit, at least 1 so the page keys still move in a very low
    // viewport: 600 pixels at 64 per row and gap give 9.
    const int page = std::max(
        1, m_list->viewport()->height() /
               int(ChatRowDelegate::rowHeight(m_store.state().settings.isCompact()) + ChatRowDelegate::kRowGap));
    int target = current;
    switch (key) {
    // When no listed row is selected, current is -1: Up starts at the last row, Down at -1 + 1 = 0
    // and Page Down at page - 1.
    case Qt::Key_Up: target = current < 0 ? count - 1 : current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_PageUp: target = current < 0 ? 0 : current - page; break;
    case Qt::Key_PageDown: target = current + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: return false;
    }
    // Cuts overshoot back into the list: with 20 rows, current 15 and page 9, Page Down gives 24,
    // which becomes 19.
    target = std::clamp(target, 0, count - 1);
    // Pressing on at the end of the list starts no new preview, so a delay already running is not
    // restarted.
    if (target != current)
        preview(m_model->index(target));
    // The row may have moved (a read dialog under a filter); look it up again before scrolling.
    if (m_store.selectedChat())
        if (const int row = m_model->rowOf(*m_store.selectedChat()); row >= 0)
            m_list->scrollTo(m_model->index(row));
    return true;
}

bool ChatListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that keypad arrows and Enter work like the main keys; with
        // Shift, Ctrl or Alt held, the key goes on to the view.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier && moveSelection(key->key()))
            return true;
        if (modifiers == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Return opens the dialog the keys are on at once, and goes on to write to it.
            if (m_previewing)
                settle(*m_previewing);
            if (m_store.activeChat())
                Q_EMIT composeRequested();
            return true;
        }
    }
    if (watched == m_list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_list->viewport()->update();
    return QWidget::eventFilter(watched, event);
}

QString ChatListPane::countsText() const
{
    return m_counts->text();
}

void ChatListPane::refreshCounts()
{
    // Over all dialogs, whatever the filter shows; the noun takes the number's form.
    m_counts->setText(Fmt::count(m_store.state().chats.size(), QStringLiteral("диалог"), QStringLiteral("диалога"),
                                 QStringLiteral("диалогов")) +
                      QStringLiteral(" · ") + QString::number(m_store.unreadTotal()) + QStringLiteral(" новых"));
}

void ChatListPane::refreshPills()
{
    // Every pill gets a fresh look, so the one losing the choice is reset along with the one
    // gaining it.
    for (auto it = m_pills.cbegin(); it != m_pills.cend(); ++it)
        it.value()->setLook(ChatFilterPillStyle(it.key() == m_store.chatFilter()));
}

void ChatListPane::openRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString node = index.data(ChatListModel::NodeRole).toString();
    // Ends a running preview: the cleared node and the raised generation make its sleeping
    // settleLater() return without opening anything.
    m_previewing.reset();
    ++m_previewGeneration;
    m_store.setSelectedChat(node);
    m_store.markRead(node);
    Q_EMIT dialogOpened(node);
}

// Selects the row at once but delays the read mark, so that running through the list with the
// arrows does not mark each dialog passed on the way.
void ChatListPane::preview(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString node = index.data(ChatListModel::NodeRole).toString();
    m_previewing = node;
    // Three quick presses may take generations 5, 6 and 7; when the coroutines wake, only the one
    // holding 7 still matches.
    const quint64 generation = ++m_previewGeneration;
    // Emitted before the store's selection changes, so a listener already knows that the coming
    // change is a preview.
    Q_EMIT previewStarted(node);
    m_store.setSelectedChat(node);
    settleLater(this, generation, node);
}

// The node is taken by value and the pane through a QPointer, because the coroutine goes on after
// preview() has returned and may outlast the pane.
QCoro::Task<> ChatListPane::settleLater(QPointer<ChatListPane> self, quint64 generation, QString node)
{
    co_await Clock::current().sleep(kPreviewDelay);
    // The pointer is tested first: once the pane is destroyed it is null, and the members after it
    // must not be read.
    if (!self || self->m_previewGeneration != generation || !self->m_previewing)
        co_return;
    self->settle(node);
}

void ChatListPane::settle(const QString& node)
{
    m_previewing.reset();
    ++m_previewGeneration;
    // The dialog may have been left some other way meanwhile (a notification, the order sheet).
    if (m_store.selectedChat() != node)
        return;
    m_store.markRead(node);
    Q_EMIT dialogOpened(node);
}

void ChatListPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
