#include "screens/chats/MessageListView.h"

#include "screens/chats/MessageDelegate.h"
#include "screens/chats/MessageListModel.h"
#include "store/AppStore.h"
#include "theme/FocusRing.h"
#include "theme/Palette.h"
#include "theme/ThinScrollBarStyle.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

MessageListView::MessageListView(AppStore& store, QWidget* parent)
    : QListView(parent), m_store(store), m_model(new MessageListModel(store, this)),
      m_delegate(new MessageDelegate(this)), m_scroll(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("messageList"));
    // Everything that decides the rows' width and the way they scroll is settled before the model
    // comes in, so the history is never laid out for a width it will not have.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar floats over the side inset instead of taking width from it: a bar that comes and
    // goes would otherwise change the width every bubble is measured at.
    ThinScrollBarStyle::apply(this, true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The history takes the keyboard to scroll (Home/End, Page Up/Down, the arrows).
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("История сообщений"));
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(m_delegate);
    setModel(m_model);

    // About a quarter of a second, easing out like a well-damped spring.
    m_scroll->setDuration(250);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { closeSelectable(true); });
    connect(m_model, &MessageListModel::dialogSwitched, this, [this] {
        m_scroll->stop();
        // On the next turn of the loop, once the new rows have been laid out.
        QTimer::singleShot(0, this, [this] { scrollToEnd(false); });
    });
    connect(m_model, &MessageListModel::countChanged, this, [this] { scrollToEnd(true); });
    // A row changed in place (a send that failed, a message opened in full) may change its height;
    // a repaint of them all (the dialog's avatar) changes none.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& first, const QModelIndex& last) {
        if (first.row() == last.row())
            scheduleDelayedItemsLayout();
        scheduleLinks();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &MessageListView::scheduleLinks);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MessageListView::scheduleLinks);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageListView::scheduleLinks);
    connect(m_model, &MessageListModel::dayChanged, this, [this] {
        scheduleDelayedItemsLayout();
        viewport()->update();
    });
    connect(&Palette::instance(), &Palette::changed, viewport(), qOverload<>(&QWidget::update));
    connect(&store, &AppStore::stateChanged, this, [this](StateParts parts) {
        if (parts.testFlag(StatePart::Settings))
            viewport()->update();  // the accent of own bubbles
    });
    QTimer::singleShot(0, this, [this] { scrollToEnd(false); });
}

void MessageListView::scrollToEnd(bool animated)
{
    measureEnd();
    executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    const int target = bar->maximum();
    m_scroll->stop();
    if (!animated || !isVisible() || bar->value() == target) {
        bar->setValue(target);
        return;
    }
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

bool MessageListView::isAtEnd() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

int MessageListView::rowAtY(int y) const
{
    const int count = m_model->rowCount();
    if (count == 0)
        return -1;
    const QModelIndex index = indexAt(QPoint(viewport()->width() / 2, y));
    if (index.isValid())
        return index.row();
    return y + verticalScrollBar()->value() < 0 ? 0 : count - 1;
}

void MessageListView::measureEnd()
{
    if (m_measuring || m_delegate->width() <= 0)
        return;
    const QScopedValueRollback<bool> busy(m_measuring, true);
    const QStyleOptionViewItem option;
    const int wanted = 2 * std::max(1, viewport()->height());
    bool changed = false;
    int filled = 0;
    for (int row = m_model->rowCount() - 1; row >= 0 && filled < wanted; --row) {
        const QModelIndex index = m_model->index(row);
        changed = m_delegate->measureRow(index) || changed;
        filled += m_delegate->sizeHint(option, index).height();
    }
    if (changed)
        scheduleDelayedItemsLayout();
}

void MessageListView::measureAroundView()
{
    if (m_measuring || m_delegate->width() <= 0 || m_model->rowCount() == 0)
        return;
    const QScopedValueRollback<bool> busy(m_measuring, true);
    QScrollBar* bar = verticalScrollBar();
    // A few rounds at most: a layout that moved rows can bring other estimated rows into view.
    for (int round = 0; round < 4; ++round) {
        executeDelayedItemsLayout();
        const int height = viewport()->height();
        const int first = rowAtY(-height);
        const int last = rowAtY(2 * height);
        const bool atEnd = isAtEnd();
        // The reader's place: the first row already measured that reaches into view, or the top row.
        int anchor = rowAtY(0);
        for (int row = anchor; row <= last; ++row) {
            if (m_delegate->isMeasured(m_model->index(row))) {
                anchor = row;
                break;
            }
        }
        const QModelIndex anchorIndex = m_model->index(anchor);
        const int anchorOffset = rectForIndex(anchorIndex).top() - bar->value();
        bool changed = false;
        for (int row = first; row <= last; ++row)
            changed = m_delegate->measureRow(m_model->index(row)) || changed;
        if (!changed)
            return;
        doItemsLayout();
        if (atEnd && m_scroll->state() != QAbstractAnimation::Running)
            bar->setValue(bar->maximum());
        else
            bar->setValue(rectForIndex(anchorIndex).top() - anchorOffset);
        viewport()->update();
        scheduleLinks();
    }
}

namespace {

// The window's keyboard is with `link`, or comes back to it once a menu it opened has closed.
bool holdsKeyboard(const QWidget* link)
{
    return link->window()->focusWidget() == link;
}

}  // namespace

void MessageListView::scheduleLinks()
{
    if (m_linksPending)
        return;
    m_linksPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_linksPending)
            syncLinks();
    });
}

MessageLink* MessageListView::linkFor(MessageLink::Kind kind, qint64 id)
{
    QHash<qint64, MessageLink*>& links = kind == MessageLink::Kind::Expand ? m_expandLinks : m_retryLinks;
    if (MessageLink* known = links.value(id))
        return known;
    auto* link = new MessageLink(kind, id, viewport());
    link->installEventFilter(this);
    if (kind == MessageLink::Kind::Expand) {
        connect(link, &QAbstractButton::clicked, this, [this, id] { toggleExpanded(id); });
    } else {
        connect(link, &QAbstractButton::clicked, this, [this, id] {
            if (const std::optional<QString> node = m_model->node())
                m_store.retryMessage(*node, id);
        });
        connect(link, &QWidget::customContextMenuRequested, this,
                [this, link, id](const QPoint& at) { openMessageMenu(m_model->rowOf(id), link->mapToGlobal(at)); });
    }
    links.insert(id, link);
    return link;
}

void MessageListView::syncLinks()
{
    m_linksPending = false;
    QSet<MessageLink*> wanted;
    QList<QPair<int, MessageLink*>> ordered;
    if (m_delegate->width() > 0 && m_model->rowCount() > 0) {
        executeDelayedItemsLayout();
        const int height = viewport()->height();
        const int first = rowAtY(-height);
        const int last = rowAtY(2 * height);
        // The rows near the view, and the rows of links that hold the keyboard wherever they are.
        QList<int> rows;
        for (int row = first; row >= 0 && row <= last; ++row)
            rows.append(row);
        for (const auto* links : {&m_expandLinks, &m_retryLinks})
            for (MessageLink* link : *links)
                if (holdsKeyboard(link))
                    if (const int row = m_model->rowOf(link->messageId()); row >= 0 && (row < first || row > last))
                        rows.append(row);
        for (const int row : std::as_const(rows)) {
            const QModelIndex index = m_model->index(row);
            const QRect rowRect = visualRect(index);
            const MessageListModel::Row& shown = m_model->rowAt(row);
            if (const QRectF expand = m_delegate->expandRect(rowRect, index); !expand.isEmpty()) {
                MessageLink* link = linkFor(MessageLink::Kind::Expand, shown.message.id);
                link->setTexts(MessageDelegate::expandText(m_delegate->isCollapsed(index)),
                               shown.message.text.left(200));
                link->setGeometry(expand.toAlignedRect());
                wanted.insert(link);
                ordered.append({row, link});
            }
            if (const QRectF retry = m_delegate->retryRect(rowRect, index); !retry.isEmpty()) {
                MessageLink* link = linkFor(MessageLink::Kind::Retry, shown.message.id);
                link->setTexts(MessageDelegate::retryText(), shown.message.text.left(200));
                link->setGeometry(retry.toAlignedRect());
                wanted.insert(link);
                ordered.append({row, link});
            }
        }
    }
    // Links of rows gone from near the view, or of messages that no longer need them, go; the
    // keyboard, if one of them held it, stays with the list.
    for (auto* links : {&m_expandLinks, &m_retryLinks}) {
        for (auto it = links->begin(); it != links->end();) {
            if (wanted.contains(it.value())) {
                it.value()->show();
                ++it;
                continue;
            }
            if (holdsKeyboard(it.value()))
                setFocus(Qt::OtherFocusReason);
            it.value()->deleteLater();
            it = links->erase(it);
        }
    }
    // The keyboard goes from the list through its links in the order of the rows.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QWidget* previous = this;
    for (const auto& [row, link] : std::as_const(ordered)) {
        QWidget::setTabOrder(previous, link);
        previous = link;
    }
}

QList<MessageLink*> MessageListView::links() const
{
    QList<QPair<int, MessageLink*>> ordered;
    for (const auto* links : {&m_expandLinks, &m_retryLinks})
        for (MessageLink* link : *links)
            ordered.append({m_model->rowOf(link->messageId()), link});
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<MessageLink*> result;
    for (const auto& entry : std::as_const(ordered))
        result.append(entry.second);
    return result;
}

void MessageListView::toggleExpanded(qint64 id)
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    QScrollBar* bar = verticalScrollBar();
    m_scroll->stop();
    executeDelayedItemsLayout();
    const QRect before = rectForIndex(index);
    const bool opening = !m_model->isExpanded(id);
    // Opening keeps the message's top where it is; closing keeps its end, where the link was.
    const int anchor = (opening ? before.top() : before.bottom()) - bar->value();
    m_model->setExpanded(id, opening);
    m_delegate->measureRow(index);
    doItemsLayout();
    const QRect after = rectForIndex(index);
    bar->setValue((opening ? after.top() : after.bottom()) - anchor);
    viewport()->update();
    syncLinks();
}

bool MessageListView::eventFilter(QObject* watched, QEvent* event)
{
    // A link reached by the keyboard is brought into view with its message.
    if (event->type() == QEvent::FocusIn) {
        if (auto* link = qobject_cast<MessageLink*>(watched)) {
            const QRect place = link->geometry();
            QScrollBar* bar = verticalScrollBar();
            if (place.top() < 0)
                bar->setValue(bar->value() + place.top() - 8);
            else if (place.bottom() > viewport()->height())
                bar->setValue(bar->value() + place.bottom() - viewport()->height() + 8);
        }
    }
    return QListView::eventFilter(watched, event);
}

void MessageListView::resizeEvent(QResizeEvent* event)
{
    scheduleLinks();
    const bool atEnd = isAtEnd();
    m_delegate->setWidth(viewport()->width());
    QListView::resizeEvent(event);
    if (atEnd) {
        // A reader at the end stays at the end when the window grows or shrinks.
        measureEnd();
        executeDelayedItemsLayout();
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

void MessageListView::paintEvent(QPaintEvent* event)
{
    // The width can change without a resize of this view (the scroll bar appearing); keep the
    // measured heights in step before painting.
    if (m_delegate->width() != viewport()->width()) {
        m_delegate->setWidth(viewport()->width());
        scheduleDelayedItemsLayout();
    }
    measureAroundView();
    QListView::paintEvent(event);
    if (hasFocus()) {
        // The keyboard is here: the ring round the history says so.
        QPainter painter(viewport());
        FocusRing::paint(painter, QRectF(viewport()->rect()), 0);
    }
}

void MessageListView::keyPressEvent(QKeyEvent* event)
{
    // The rows are not things to pick: the keys move the history itself.
    QScrollBar* bar = verticalScrollBar();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier) {
        QListView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        m_scroll->stop();
        bar->setValue(bar->minimum());
        break;
    case Qt::Key_End: scrollToEnd(false); break;
    case Qt::Key_PageUp:
        m_scroll->stop();
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        m_scroll->stop();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Up:
        m_scroll->stop();
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        m_scroll->stop();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default: QListView::keyPressEvent(event); return;
    }
    event->accept();
}

void MessageListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void MessageListView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void MessageListView::contextMenuEvent(QContextMenuEvent* event)
{
    int row = -1;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = indexAt(viewport()->mapFromGlobal(event->globalPos())).row();
    } else {
        row = lastMessageInSight();
        if (row >= 0)
            at = viewport()->mapToGlobal(visualRect(m_model->index(row)).center());
    }
    openMessageMenu(row, at);
    event->accept();
}

QMenu* MessageListView::messageMenu() const
{
    return m_menu;
}

int MessageListView::lastMessageInSight() const
{
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        const MessageListModel::Kind kind = m_model->rowAt(row).kind;
        if (kind != MessageListModel::Kind::Bubble && kind != MessageListModel::Kind::Notice)
            continue;
        const QRect rect = visualRect(m_model->index(row));
        if (rect.bottom() <= viewport()->height() && rect.top() >= 0)
            return row;
        if (rect.bottom() < 0)
            break;
    }
    return -1;
}

QLabel* MessageListView::selectableFor(int row)
{
    const QModelIndex index = m_model->index(row);
    if (m_model->rowAt(row).kind != MessageListModel::Kind::Bubble)
        return nullptr;
    if (m_selectable != QPersistentModelIndex(index)) {
        closeSelectable(true);
        m_selectable = index;
        m_delegate->setEditingRow(m_selectable);
        openPersistentEditor(index);
        viewport()->update(visualRect(index));
    }
    return qobject_cast<QLabel*>(indexWidget(index));
}

void MessageListView::openMessageMenu(int row, const QPoint& globalPosition)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const MessageListModel::Kind kind = m_model->rowAt(row).kind;
    if (kind != MessageListModel::Kind::Bubble && kind != MessageListModel::Kind::Notice)
        return;
    if (m_menu)
        m_menu->close();
    const QString text = m_model->index(row).data(MessageListModel::TextRole).toString();
    // What is selected counts only in this message's own text.
    QPointer<QLabel> label = m_selectable == QPersistentModelIndex(m_model->index(row))
                                 ? qobject_cast<QLabel*>(indexWidget(m_selectable))
                                 : nullptr;
    const QString selected = label ? label->selectedText() : QString();

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("messageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("Копировать"), this,
                                    [selected] { QGuiApplication::clipboard()->setText(selected); });
    copy->setObjectName(QStringLiteral("messageCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!selected.isEmpty());
    QAction* copyAll = menu->addAction(QStringLiteral("Копировать всё сообщение"), this,
                                       [text] { QGuiApplication::clipboard()->setText(text); });
    copyAll->setObjectName(QStringLiteral("messageCopyAll"));
    QAction* selectAll = menu->addAction(QStringLiteral("Выделить всё"), this, [this, row] {
        if (QLabel* selectable = selectableFor(row)) {
            selectable->setFocus(Qt::OtherFocusReason);
            selectable->setSelection(0, int(selectable->text().size()));
        }
    });
    selectAll->setObjectName(QStringLiteral("messageSelectAll"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setEnabled(kind == MessageListModel::Kind::Bubble);
    // A message the marketplace did not take can go again, or go.
    const Message& message = m_model->rowAt(row).message;
    const std::optional<QString> node = m_model->node();
    if (kind == MessageListModel::Kind::Bubble && message.delivery == Message::Delivery::Failed && node) {
        menu->addSeparator();
        // The store's actions find the message again: it may have changed while the menu was open.
        const qint64 id = message.id;
        menu->addAction(QStringLiteral("Повторить отправку"), this, [this, node = *node, id] {
                m_store.retryMessage(node, id);
            })->setObjectName(QStringLiteral("messageRetry"));
        menu->addAction(QStringLiteral("Удалить"), this, [this, node = *node, id] {
                m_store.deleteMessage(node, id);
            })->setObjectName(QStringLiteral("messageDelete"));
    }
    m_menu = menu;
    menu->popup(globalPosition);
}

void MessageListView::mouseMoveEvent(QMouseEvent* event)
{
    followPointer(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

void MessageListView::leaveEvent(QEvent* event)
{
    // Leaving for the selectable text itself is not leaving the bubble.
    if (!m_selectable.isValid() || !indexWidget(m_selectable) || !indexWidget(m_selectable)->underMouse())
        closeSelectable(false);
    QListView::leaveEvent(event);
}

void MessageListView::followPointer(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    const QRectF text = index.isValid() ? m_delegate->textRect(visualRect(index), index) : QRectF();
    if (!text.isEmpty() && text.contains(position)) {
        if (m_selectable == QPersistentModelIndex(index))
            return;
        closeSelectable(false);
        if (m_selectable.isValid())
            return;  // the reader still holds a selection in another bubble
        m_selectable = index;
        m_delegate->setEditingRow(m_selectable);
        openPersistentEditor(index);
        viewport()->update(visualRect(index));
        return;
    }
    closeSelectable(false);
}

void MessageListView::closeSelectable(bool evenWithSelection)
{
    if (!m_selectable.isValid())
        return;
    if (!evenWithSelection) {
        if (auto* label = qobject_cast<QLabel*>(indexWidget(m_selectable)); label && label->hasSelectedText())
            return;
    }
    const QPersistentModelIndex closing = m_selectable;
    m_selectable = QPersistentModelIndex();
    m_delegate->setEditingRow(m_selectable);
    if (closing.isValid()) {
        closePersistentEditor(closing);
        viewport()->update(visualRect(closing));
    }
}
