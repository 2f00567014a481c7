/*
 * Shows the orders as a scrolling list whose first row holds the overview widget, and opens an
 * order by mouse or keyboard. A click is a press and a release on the same order row; both it and
 * the keyboard end in openRow(), which hands the order to the store. Hover and press are kept as
 * row numbers, while the keyboard's row is the view's current index. Other rows, such as the
 * header, are screened out through the model's isOrder().
 */
#include "screens/OrdersList.h"

#include "screens/OrdersDelegate.h"
#include "screens/OrdersModel.h"
#include "screens/OrdersRow.h"
#include "store/AppStore.h"
#include "theme/Palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

OrdersList::OrdersList(AppStore& store, OrdersModel* model, QWidget* overview, QWidget* parent)
    : QListView(parent), m_store(store), m_model(model), m_overview(overview)
{
    setObjectName(QStringLiteral("ordersList"));
    setAccessibleName(QStringLiteral("Сделки"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);

    m_delegate = new OrdersDelegate(this);
    setItemDelegate(m_delegate);
    setModel(model);
    // Needs the model in place, as the widget is tied to an index of the view's current model. The
    // view takes ownership of the overview.
    setIndexWidget(model->index(0), overview);
    // The overview's buttons keep their own keys: none of them is an editor of the list.
    overview->removeEventFilter(m_delegate);

    connect(&Palette::instance(), &Palette::changed, viewport(), qOverload<>(&QWidget::update));
    // Hover and press are row numbers, which rows coming, going or moving would make point elsewhere.
    const auto forgetRows = [this] { m_hoverRow = m_pressedRow = -1; };
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetRows);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forgetRows);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, forgetRows);
}

// The row to mark as the keyboard's: -1 without focus, or while the current index is not on an
// order.
int OrdersList::keyboardRow() const
{
    if (!hasFocus())
        return -1;
    const int row = currentIndex().row();
    return m_model->isOrder(row) ? row : -1;
}

void OrdersList::restoreScroll(int value)
{
    // Runs a pending layout first; otherwise the scroll bar would still have its old range and
    // could clamp the value.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(value);
}

void OrdersList::openRow(int row)
{
    if (!m_model->isOrder(row))
        return;
    // A copy: the store's change may make the model replace its entries.
    const Order order = m_model->order(row);
    m_store.setShowOrder(order);
}

void OrdersList::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class opens its own, because a widget
        // can have just one active painter at a time.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), Palette::bg());
    }
    QListView::paintEvent(event);
}

bool OrdersList::viewportEvent(QEvent* event)
{
    // No item tooltips or hover looks of the toolkit: the hover look is painted from the row kept here.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove ||
        event->type() == QEvent::HoverLeave)
        return false;
    return QListView::viewportEvent(event);
}

int OrdersList::orderRowAt(const QPoint& position) const
{
    // Off the rows indexAt() gives an invalid index, whose row is -1.
    const int row = indexAt(position).row();
    return m_model->isOrder(row) ? row : -1;
}

void OrdersList::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so its own press handling does not move the current index; the
    // release does that once the click is complete.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Becomes -1 for a press outside the orders, and the release then does nothing.
    m_pressedRow = orderRowAt(event->position().toPoint());
    if (m_pressedRow >= 0)
        setFocus(Qt::MouseFocusReason);
}

void OrdersList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click has opened the sheet already; the second is not a gesture of its own.
    event->accept();
}

void OrdersList::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_pressedRow < 0)
        return;
    const int row = m_pressedRow;
    // Cleared before the row is compared or opened, so a press that ends elsewhere leaves nothing
    // behind for a later release.
    m_pressedRow = -1;
    if (orderRowAt(event->position().toPoint()) != row)
        return;
    // Made current before it is opened, so the arrow keys go on from the clicked order.
    setCurrentIndex(m_model->index(row));
    openRow(row);
}

void OrdersList::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position().toPoint());
    event->accept();
}

void OrdersList::keyPressEvent(QKeyEvent* event)
{
    const int current = m_model->isOrder(currentIndex().row()) ? currentIndex().row() : -1;
    const int first = OrdersModel::kFirstOrderRow;
    // Rows that are not orders may follow the last one, so the search walks back. It ends below
    // `first` when there are no orders.
    int last = m_model->rowCount() - 1;
    while (last >= first && !m_model->isOrder(last))
        --last;
    if (last < first) {
        // No orders in this filter: nothing to walk or open.
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
        return;
    }
    // One row less than fits, so a row stays in sight as a guide: a 600 pixel viewport with 50
    // pixel rows moves by 11. It is at least 1, so the keys still work in a very low window.
    const int page = std::max(1, int(viewport()->height() / OrdersRow::height()) - 1);
    switch (event->key()) {
    // With no current order, the arrow and page keys go to the first one; otherwise they stop at
    // the ends without wrapping round.
    case Qt::Key_Down: moveCurrent(current < 0 ? first : std::min(last, current + 1)); break;
    case Qt::Key_Up: moveCurrent(current < 0 ? first : std::max(first, current - 1)); break;
    case Qt::Key_PageDown: moveCurrent(current < 0 ? first : std::min(last, current + page)); break;
    case Qt::Key_PageUp: moveCurrent(current < 0 ? first : std::max(first, current - page)); break;
    case Qt::Key_Home: moveCurrent(first); break;
    case Qt::Key_End: moveCurrent(last); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a current order the key selects the first one instead of opening it, so nothing
        // opens that was not marked before.
        if (current >= 0)
            openRow(current);
        else
            moveCurrent(first);
        break;
    // Returns early, so the base class decides whether the event was handled.
    default: QListView::keyPressEvent(event); return;
    }
    event->accept();
}

void OrdersList::moveCurrent(int row)
{
    setCurrentIndex(m_model->index(row));
    scrollTo(m_model->index(row));
}

// The keyboard mark leaves one row and appears on another, so both are repainted. An invalid index
// gives row -1, which repaintRow() ignores.
void OrdersList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    repaintRow(previous.row());
    repaintRow(current.row());
}

void OrdersList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The keyboard starts on the first order in sight rather than on the header block.
    if (!m_model->isOrder(currentIndex().row())) {
        // Probes one pixel below the top edge, then walks down past rows that are not orders. If
        // nothing lies there the row is -1 and the loop does not start.
        int row = indexAt(QPoint(viewport()->width() / 2, 1)).row();
        while (row >= 0 && row < m_model->rowCount() && !m_model->isOrder(row))
            ++row;
        if (m_model->isOrder(row))
            setCurrentIndex(m_model->index(row));
    }
    repaintRow(currentIndex().row());
}

void OrdersList::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    // keyboardRow() depends on the focus, so the row has to be drawn again without its mark.
    repaintRow(currentIndex().row());
}

void OrdersList::leaveEvent(QEvent* event)
{
    setHover(-1);
    QListView::leaveEvent(event);
}

void OrdersList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Scrolling moves rows under a resting pointer without a mouse event, so the hover is worked
    // out again from the cursor's position.
    if (viewport()->underMouse())
        updateHover(viewport()->mapFromGlobal(QCursor::pos()));
}

void OrdersList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The overview's height follows the width only through its own layout; ask again.
    scheduleDelayedItemsLayout();
}

void OrdersList::updateHover(const QPoint& position)
{
    const int row = orderRowAt(position);
    setHover(row);
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Moves within one row stop at the comparison and cause no repaint; otherwise both the row left
// and the row entered are redrawn.
void OrdersList::setHover(int row)
{
    if (row == m_hoverRow)
        return;
    const int previous = m_hoverRow;
    m_hoverRow = row;
    repaintRow(previous);
    repaintRow(row);
}

void OrdersList::repaintRow(int row)
{
    // Callers pass -1 for no row, and a remembered number may lie beyond the end once the model
    // has shrunk.
    if (row >= 0 && row < m_model->rowCount())
        viewport()->update(visualRect(m_model->index(row)));
}
