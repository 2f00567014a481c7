#include "widgets/PaintedRowList.h"

#include "theme/CardSlice.h"
#include "theme/Palette.h"

#include <QAbstractItemDelegate>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

PaintedRowList::PaintedRowList(QWidget* parent) : QListView(parent)
{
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
    connect(&Palette::instance(), &Palette::changed, viewport(), qOverload<>(&QWidget::update));
}

void PaintedRowList::setRows(QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* overview)
{
    m_overview = overview;
    setItemDelegate(delegate);
    setModel(model);
    setIndexWidget(model->index(0, 0), overview);
    // The overview is not an editor of the list: its key presses must not commit or close anything.
    overview->removeEventFilter(delegate);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PaintedRowList::forgetPointerRows);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &PaintedRowList::forgetPointerRows);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &PaintedRowList::forgetPointerRows);
}

void PaintedRowList::restoreScroll(int value)
{
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(value);
}

int PaintedRowList::currentRow() const
{
    const int row = currentIndex().row();
    return isKeyboardRow(row) ? row : -1;
}

int PaintedRowList::overviewRowHeight() const
{
    return int(std::ceil(kOverviewTop + m_overview->sizeHint().height() + kOverviewBottom));
}

QRect PaintedRowList::overviewGeometry(const QRectF& itemRect)
{
    const QRectF column = CardSlice::column(itemRect);
    return QRectF(column.left(), itemRect.top() + kOverviewTop, column.width(),
                  itemRect.height() - kOverviewTop - kOverviewBottom)
        .toRect();
}

int PaintedRowList::nextKeyboardRow(int from, int step) const
{
    const int count = model()->rowCount();
    for (int row = from + step; row >= 0 && row < count; row += step)
        if (isKeyboardRow(row))
            return row;
    return -1;
}

int PaintedRowList::keyboardRowAt(const QPoint& position) const
{
    const int row = indexAt(position).row();
    return isKeyboardRow(row) ? row : -1;
}

void PaintedRowList::repaintRow(int row)
{
    if (row >= 0 && row < model()->rowCount())
        viewport()->update(visualRect(model()->index(row, 0)));
}

void PaintedRowList::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), Palette::bg());
    }
    QListView::paintEvent(event);
}

bool PaintedRowList::viewportEvent(QEvent* event)
{
    // No item tooltips or hover looks of the toolkit: everything is painted from the state the
    // subclass keeps.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove ||
        event->type() == QEvent::HoverLeave)
        return false;
    return QListView::viewportEvent(event);
}

void PaintedRowList::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position().toPoint());
    event->accept();
}

void PaintedRowList::leaveEvent(QEvent* event)
{
    clearHover();
    QListView::leaveEvent(event);
}

void PaintedRowList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    if (viewport()->underMouse())
        updateHover(viewport()->mapFromGlobal(QCursor::pos()));
}

void PaintedRowList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The overview's height follows the width only through its own layout; ask again.
    scheduleDelayedItemsLayout();
}

void PaintedRowList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // Rows laid out by the first paint would change the scroll range and paint everything again;
    // the size is final by now, so lay them out once before anything is painted.
    executeDelayedItemsLayout();
}
