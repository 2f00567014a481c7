/*
 * Shows an overview widget in row 0 and painted lot rows and group headers below it, and turns
 * mouse input on them into store actions. Painted buttons are no widgets, so partAt() finds the
 * part under the pointer and partRect() gives its place. A press records row and part, and the
 * release runs activate() if it lands on the same part. Hover is tracked the same way, and both
 * states are dropped when rows are removed, because they are kept as plain row numbers.
 */
#include "screens/LotsList.h"

#include "screens/LotGroupCard.h"
#include "screens/LotPriceField.h"
#include "screens/LotRow.h"
#include "screens/LotsDelegate.h"
#include "screens/LotsModel.h"
#include "store/AppStore.h"
#include "theme/Icons.h"
#include "theme/Palette.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <limits>

LotsList::LotsList(AppStore& store, LotsModel* model, QWidget* overview, QWidget* parent)
    : QListView(parent), m_store(store), m_model(model), m_overview(overview)
{
    setObjectName(QStringLiteral("lotsList"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row heights differ, so the view must ask for the size of each item.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);

    m_delegate = new LotsDelegate(this);
    setItemDelegate(m_delegate);
    setModel(model);
    // The model must be set and already have its row 0 here: setIndexWidget() ignores an invalid
    // index. From now on the view owns the widget.
    setIndexWidget(model->index(0), overview);
    // The overview is not an editor: its key presses must not commit or close anything.
    overview->removeEventFilter(m_delegate);

    connect(&Palette::instance(), &Palette::changed, viewport(), qOverload<>(&QWidget::update));
    // Without this, a stored number could point at another row after the removal. A removal
    // between press and release also cancels the click, since the release ignores a pressed row of
    // -1.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] {
        m_hoverRow = m_pressedRow = -1;
        m_hoverPart = m_pressedPart = LotPart::None;
    });
}

// Returns viewport coordinates, rounded outwards to whole pixels so that no edge of the part is
// cut off. A row out of range, or a part the row does not have, gives an empty rectangle.
QRect LotsList::partRect(int row, LotPart part) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QRectF item(visualRect(m_model->index(row)));
    switch (m_model->entry(row).kind) {
    case LotsModel::Kind::Lot: return LotRow::partRect(item, part).toAlignedRect();
    case LotsModel::Kind::GroupHeader:
        return part == LotPart::RaiseSection ? LotGroupCard::raiseButtonRect(item).toAlignedRect() : QRect();
    default: return {};
    }
}

LotPart LotsList::partAt(int row, const QPoint& position) const
{
    // indexAt() gives row -1 where there is no item, so callers can pass its result on unchecked.
    if (row < 0 || row >= m_model->rowCount())
        return LotPart::None;
    const QRectF item(visualRect(m_model->index(row)));
    switch (m_model->entry(row).kind) {
    case LotsModel::Kind::Lot: return LotRow::partAt(item, position);
    case LotsModel::Kind::GroupHeader:
        return LotGroupCard::raiseButtonRect(item).contains(position) ? LotPart::RaiseSection : LotPart::None;
    default: return LotPart::None;
    }
}

QMenu* LotsList::rowMenu() const
{
    return m_menu;
}

void LotsList::restoreScroll(int value)
{
    // A pending layout would leave the scroll bar with its old range, and the value would be
    // clamped to that.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(value);
}

void LotsList::paintEvent(QPaintEvent* event)
{
    {
        // The painter must be gone before the base class paints on the same viewport.
        QPainter painter(viewport());
        painter.fillRect(event->rect(), Palette::bg());
    }
    QListView::paintEvent(event);
}

bool LotsList::viewportEvent(QEvent* event)
{
    // The list has no item tooltips or hover looks of its own; everything is painted from the
    // state kept here.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove ||
        event->type() == QEvent::HoverLeave)
        return false;
    return QListView::viewportEvent(event);
}

// The base class is not called, so its own press handling does not run. The press is only
// remembered here; the action waits for the release.
void LotsList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint position = event->position().toPoint();
    const int row = indexAt(position).row();
    const LotPart part = partAt(row, position);
    if (part == LotPart::None) {
        event->accept();
        return;
    }
    m_pressedRow = row;
    m_pressedPart = part;
    repaintRow(row);
    event->accept();
}

// Qt sends this event in place of the second press. Without forwarding it, the second release
// would find no pressed row and do nothing.
void LotsList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click on a stepper is another step, not a gesture of its own.
    mousePressEvent(event);
}

void LotsList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressedRow < 0) {
        event->accept();
        return;
    }
    const int row = m_pressedRow;
    const LotPart part = m_pressedPart;
    // Cleared before activate(), which may change the model; the local copies carry the row and
    // part on.
    m_pressedRow = -1;
    m_pressedPart = LotPart::None;
    repaintRow(row);
    const QPoint position = event->position().toPoint();
    if (indexAt(position).row() == row && partAt(row, position) == part)
        activate(row, part);
    event->accept();
}

void LotsList::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position().toPoint());
    event->accept();
}

void LotsList::leaveEvent(QEvent* event)
{
    setHover(-1, LotPart::None);
    QListView::leaveEvent(event);
}

void LotsList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Scrolling moves rows under a pointer that stands still, and no mouse move is sent for that,
    // so the hover is worked out again from the global cursor position.
    if (viewport()->underMouse())
        updateHover(viewport()->mapFromGlobal(QCursor::pos()));
}

void LotsList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The overview's height follows the width only through its own layout; ask again.
    scheduleDelayedItemsLayout();
}

void LotsList::updateHover(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    int row = index.isValid() ? index.row() : -1;
    // Other kinds of row have no hover state, so they count as no row; partAt() then returns None
    // and the arrow cursor is shown.
    if (row >= 0 && m_model->entry(row).kind != LotsModel::Kind::Lot &&
        m_model->entry(row).kind != LotsModel::Kind::GroupHeader)
        row = -1;
    const LotPart part = partAt(row, position);
    setHover(row, part);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (part == LotPart::Price)
        shape = Qt::IBeamCursor;
    else if (part != LotPart::None)
        shape = Qt::PointingHandCursor;
    viewport()->setCursor(shape);
}

void LotsList::setHover(int row, LotPart part)
{
    // Mouse moves within one part end here and cause no repaint.
    if (row == m_hoverRow && part == m_hoverPart)
        return;
    const int previous = m_hoverRow;
    m_hoverRow = row;
    m_hoverPart = part;
    repaintRow(previous);
    // When just the part changed, the repaint above has already covered this row.
    if (row != previous)
        repaintRow(row);
}

void LotsList::repaintRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        viewport()->update(visualRect(m_model->index(row)));
}

// Carries out the action of a clicked part. The row is checked here because openMenu() reads its
// entry without a check of its own.
void LotsList::activate(int row, LotPart part)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy: the action below makes the model replace its entries.
    const LotsModel::Entry entry = m_model->entry(row);
    const Lot& lot = entry.lot;
    switch (part) {
    case LotPart::Toggle: m_store.toggleLot(lot.id); break;
    case LotPart::Minus: {
        // Stepping past the smallest qint64 would be signed overflow, which is undefined, so the
        // amount stays there. Otherwise 5 becomes 4, and 0 becomes -1.
        const qint64 amount = lot.amount == std::numeric_limits<qint64>::min() ? lot.amount : lot.amount - 1;
        // The signal goes out before the store changes, so directly connected listeners hear the
        // new amount first. Plus keeps the same order.
        Q_EMIT amountStepped(lot.id, amount);
        m_store.setAmount(lot.id, amount);
        break;
    }
    case LotPart::Plus: {
        const qint64 amount = lot.amount == std::numeric_limits<qint64>::max() ? lot.amount : lot.amount + 1;
        Q_EMIT amountStepped(lot.id, amount);
        m_store.setAmount(lot.id, amount);
        break;
    }
    case LotPart::Price: {
        const QModelIndex index = m_model->index(row);
        // An explicit edit() call opens the editor although the edit triggers are switched off.
        edit(index);
        // The cast gives null if no price field was opened. Selecting everything lets typing
        // replace the old price.
        if (auto* field = qobject_cast<LotPriceField*>(indexWidget(index)))
            field->selectAll();
        break;
    }
    case LotPart::Menu: openMenu(row); break;
    case LotPart::RaiseSection: m_store.raise(entry.game); break;
    case LotPart::None: break;
    }
}

void LotsList::openMenu(int row)
{
    if (m_menu)
        m_menu->close();
    const Lot lot = m_model->entry(row).lot;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("lotRowMenu"));
    // The menu deletes itself on closing; otherwise every opening would leave one more child on
    // the list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once, so the actions run after this function has ended. They capture the
    // store pointer and the game by value, not the local lot.
    AppStore* store = &m_store;
    const QString game = lot.game;
    // Raising works by game here too, through the same store call as the group header's button.
    menu->addAction(QStringLiteral("Поднять лот"), this, [store, game] { store->raise(game); });
    menu->addAction(QStringLiteral("Клонировать"), this, [store] {
        store->notify(QStringLiteral("Копия лота создана (демо)"), QStringLiteral("doc.on.doc"), Tint::blue);
    });
    menu->addAction(lot.autoDelivery ? QStringLiteral("Настроить автовыдачу") : QStringLiteral("Включить автовыдачу"),
                    this, [store] {
                        store->notify(QStringLiteral("Настройка автовыдачи — в разделе «Автоматизация»"),
                                      QStringLiteral("key.fill"), Tint::amber);
                    });
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Удалить"), this, [store] {
        store->notify(QStringLiteral("Удаление доступно в живом режиме"), QStringLiteral("trash"), Tint::red);
    });
    // Destructive: a menu item cannot take a colour of its own, so a red symbol marks it.
    remove->setObjectName(QStringLiteral("lotMenuDelete"));
    remove->setIcon(Icons::icon(u"trash", Palette::red(), 13));
    m_menu = menu;
    const QRect anchor = partRect(row, LotPart::Menu);
    // Lines up the menu's right edge with the button's: with the button ending at x 500 and a menu
    // 180 wide, the menu starts at 320. sizeHint() is used because the menu has not been shown and
    // has no final size yet.
    menu->popup(viewport()->mapToGlobal(anchor.bottomRight()) - QPoint(menu->sizeHint().width(), 0));
}
