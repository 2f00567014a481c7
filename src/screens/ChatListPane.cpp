/*
 * Builds the chat list column: a title with counts, a search field, filter pills and the scrolling
 * list of dialogs. Control runs in a loop through the store. Clicks on pills and rows write to it,
 * and its change signals then refresh the counts, the pills and the list viewport, so the pane
 * keeps no filter or selection of its own. The model's two reset signals bracket a reload: the
 * scroll position is saved on the first and put back on the second.
 */
#include "screens/ChatListPane.h"

#include "screens/ChatFilterPillStyle.h"
#include "screens/ChatListModel.h"
#include "screens/ChatRowDelegate.h"
#include "screens/ChatSearchField.h"
#include "store/AppStore.h"
#include "theme/Fonts.h"
#include "theme/IconButtonStyle.h"
#include "theme/Palette.h"
#include "theme/StyledButton.h"
#include "theme/TextLabel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

struct PillEntry {
    ChatFilter filter;
    const char* label;
};

// The array order is the order of the pills in the row. The labels are UTF-8 bytes and need
// QString::fromUtf8 before display.
const PillEntry kPills[] = {
    {ChatFilter::All, "Все"},
    {ChatFilter::Unread, "Непрочитанные"},
    {ChatFilter::Pinned, "Закреплённые"},
};

} // namespace

// The store is kept by reference, so it must outlive the pane.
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
    // The button has an icon but no text, so the tooltip doubles as its name for screen readers.
    m_newDialog->setAccessibleName(m_newDialog->toolTip());
    header->addWidget(m_newDialog, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_search = new ChatSearchField(store, this);
    column->addWidget(m_search);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(4);
    for (const PillEntry& entry : kPills) {
        // Every pill starts with the inactive look; refreshPills() at the end of the constructor
        // marks the current one.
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
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("chatList"));
    m_list->setModel(m_model);
    // setItemDelegate() does not take ownership, so the list is made the delegate's parent and
    // deletes it.
    m_list->setItemDelegate(new ChatRowDelegate(store, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(24);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view measures one row and reuses that size, so the delegate must give every row the same
    // height.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    // Neither the viewport nor the list fills itself, which lets the colour from paintEvent() show
    // behind the rows.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_list, 1);

    connect(m_list, &QListView::clicked, this, &ChatListPane::openRow);
    connect(m_newDialog, &QAbstractButton::clicked, this, [this] {
        m_store.notify(QStringLiteral("Новый диалог появится после первого сообщения покупателя"),
                       QStringLiteral("square.and.pencil"), Tint::blue);
    });
    // A reordered list keeps the reader where they were rather than jumping to the top.
    connect(m_model, &ChatListModel::aboutToReset, this, [this] { m_savedScroll = m_list->verticalScrollBar()->value(); });
    // The scroll bar clamps to its current range, so the layout has to run before the value is
    // set. A saved 480 in a list that now scrolls to 300 at most ends at 300.
    connect(m_model, &ChatListModel::resetDone, this, [this] {
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(m_savedScroll);
    });
    connect(&m_store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Chats))
            refreshCounts();
        if (parts.testFlag(StatePart::Settings))
            m_list->viewport()->update();  // the accent of the selected row
    });
    connect(&m_store, &AppStore::chatFilterChanged, this, &ChatListPane::refreshPills);
    connect(&m_store, &AppStore::selectedChatChanged, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(&Palette::instance(), &Palette::changed, this, [this] {
        update();
        m_list->viewport()->update();
    });
    // The signals report later changes only, so the first counts and the active pill are set here.
    refreshCounts();
    refreshPills();
}

QString ChatListPane::countsText() const
{
    return m_counts->text();
}

void ChatListPane::refreshCounts()
{
    // Over all dialogs, whatever the filter shows; the words stay the same for every number.
    m_counts->setText(QString::number(m_store.state().chats.size()) + QStringLiteral(" диалогов · ") +
                      QString::number(m_store.unreadTotal()) + QStringLiteral(" новых"));
}

void ChatListPane::refreshPills()
{
    // All pills are restyled, so the one that was active loses its look without being tracked.
    for (auto it = m_pills.cbegin(); it != m_pills.cend(); ++it)
        it.value()->setLook(ChatFilterPillStyle(it.key() == m_store.chatFilter()));
}

void ChatListPane::openRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The id is copied out before the store is touched, so the second call does not depend on the
    // index still being valid.
    const QString node = index.data(ChatListModel::NodeRole).toString();
    m_store.setSelectedChat(node);
    m_store.markRead(node);
}

void ChatListPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::bgSoft());
}
