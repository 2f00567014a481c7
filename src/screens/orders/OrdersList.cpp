/*
 * Handles mouse and keyboard on the painted orders list and opens the chosen order by putting it
 * into the store as the shown order. A click counts only when press and release fall on the same
 * order row, while the keys move the view's current row and open it. Hover, press and focus are
 * kept as row numbers, with -1 for none, and the delegate reads hover and focus back when it
 * paints, so each change has to repaint the rows it touches.
 */
#include "screens/orders/OrdersList.h"

#include "screens/orders/OrdersDelegate.h"
#include "screens/orders/OrdersModel.h"
#include "screens/orders/OrdersRow.h"
#include "store/AppStore.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

OrdersList::OrdersList(AppStore& store, OrdersModel* model, QWidget* overview, QWidget* parent)
    : PaintedRowList(parent), m_store(store), m_model(model)
{
    setObjectName(QStringLiteral("ordersList"));
    setAccessibleName(QStringLiteral("Сделки"));
    m_delegate = new OrdersDelegate(this);
    setRows(model, m_delegate, overview);
}

bool OrdersList::isKeyboardRow(int row) const
{
    return m_model->isOrder(row);
}

// Besides the orders, the empty text counts as readable. The bounds are tested before kind() is
// called, and row 0, the overview, is left out.
bool OrdersList::isReadRow(int row) const
{
    return m_model->isOrder(row) || (row > 0 && row < m_model->rowCount() && m_model->kind(row) == OrdersModel::Kind::Empty);
}

// The current row outlives a loss of focus, but it is reported only while the list has the focus.
int OrdersList::keyboardRow() const
{
    return hasFocus() ? currentRow() : -1;
}

bool OrdersList::compact() const
{
    return m_store.state().settings.isCompact();
}

void OrdersList::openRow(int row)
{
    if (!m_model->isOrder(row))
        return;
    // A copy: the store's change may make the model replace its entries.
    const Order order = m_model->order(row);
    m_store.setShowOrder(order);
}

void OrdersList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Becomes -1 when the press misses every order row, which makes the matching release do
    // nothing.
    m_pressedRow = keyboardRowAt(event->position().toPoint());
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
    // The pressed row is cleared before anything else happens, so it cannot linger into a later
    // release, whether or not this one opens a row.
    const int row = m_pressedRow;
    m_pressedRow = -1;
    // Dragging off the row before letting go cancels the click.
    if (keyboardRowAt(event->position().toPoint()) != row)
        return;
    setCurrentIndex(m_model->index(row));
    openRow(row);
}

void OrdersList::keyPressEvent(QKeyEvent* event)
{
    const int current = currentRow();
    const int first = OrdersModel::kFirstOrderRow;
    // Searches backwards from just past the end for the last order row; a negative result means
    // that the filter holds no orders.
    const int last = nextKeyboardRow(m_model->rowCount(), -1);
    if (last < 0) {
        // No orders in this filter: nothing to walk or open.
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
        return;
    }
    // A page is one row less than fits, so one row stays in sight as a landmark: 600 / 48 gives 12
    // whole rows and a step of 11. In a very low viewport the step is still at least 1.
    const int page = std::max(1, int(viewport()->height() / OrdersRow::height(compact())) - 1);
    switch (event->key()) {
    // With no current row, the arrow and page keys all land on the first order; otherwise the step
    // is clamped between the first and last order.
    case Qt::Key_Down: moveCurrent(current < 0 ? first : std::min(last, current + 1)); break;
    case Qt::Key_Up: moveCurrent(current < 0 ? first : std::max(first, current - 1)); break;
    case Qt::Key_PageDown: moveCurrent(current < 0 ? first : std::min(last, current + page)); break;
    case Qt::Key_PageUp: moveCurrent(current < 0 ? first : std::max(first, current - page)); break;
    case Qt::Key_Home: moveCurrent(first); break;
    case Qt::Key_End: moveCurrent(last); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current >= 0)
            openRow(current);
        else
            moveCurrent(first);
        break;
    // Returns early so that the base class decides whether an unhandled key is accepted.
    default: QListView::keyPressEvent(event); return;
    }
    event->accept();
}

void OrdersList::moveCurrent(int row)
{
    setCurrentIndex(m_model->index(row));
    scrollTo(m_model->index(row));
}

void OrdersList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Both rows need a repaint because the focus mark leaves one and appears on the other.
    QListView::currentChanged(current, previous);
    repaintRow(previous.row());
    repaintRow(current.row());
}

void OrdersList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The keyboard starts on the first order in sight rather than on the header block.
    if (currentRow() < 0) {
        // Probes the item just under the viewport's top edge. If that is not an order, the search
        // goes down from it; if nothing is there, no row becomes current.
        const int top = indexAt(QPoint(viewport()->width() / 2, 1)).row();
        const int row = top < 0 || isKeyboardRow(top) ? top : nextKeyboardRow(top, 1);
        if (row >= 0)
            setCurrentIndex(m_model->index(row));
    }
    // The current row looks different with focus and without it, so it is repainted here and again
    // when the focus leaves.
    repaintRow(currentIndex().row());
}

void OrdersList::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    repaintRow(currentIndex().row());
}

void OrdersList::updateHover(const QPoint& position)
{
    const int row = keyboardRowAt(position);
    setHover(row);
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void OrdersList::clearHover()
{
    setHover(-1);
}

// Drops both rows at once without asking for a repaint. A press still held is forgotten too, so
// its release opens nothing.
void OrdersList::forgetPointerRows()
{
    m_hoverRow = m_pressedRow = -1;
}

void OrdersList::setHover(int row)
{
    // Pointer moves within one row stop here and cause no repaint.
    if (row == m_hoverRow)
        return;
    const int previous = m_hoverRow;
    m_hoverRow = row;
    repaintRow(previous);
    repaintRow(row);
}
