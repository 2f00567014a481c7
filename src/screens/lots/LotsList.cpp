#include "screens/lots/LotsList.h"

#include "screens/lots/LotGroupCard.h"
#include "screens/lots/LotPriceField.h"
#include "screens/lots/LotRow.h"
#include "screens/lots/LotsDelegate.h"
#include "screens/lots/LotsListAccessible.h"
#include "screens/lots/LotsModel.h"
#include "store/AppStore.h"
#include "theme/Icons.h"
#include "theme/Palette.h"
#include "theme/ThinScrollBarStyle.h"
#include "widgets/MarketplacePage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>
#include <limits>

LotsList::LotsList(AppStore& store, LotsModel* model, QWidget* overview, QWidget* parent)
    : PaintedRowList(parent), m_store(store), m_model(model)
{
    setObjectName(QStringLiteral("lotsList"));
    m_delegate = new LotsDelegate(this);
    setRows(model, m_delegate, overview);

    setAccessibleName(QStringLiteral("Лоты"));
    ThinScrollBarStyle::apply(this);

    // The rows below the overview are replaced when lots come or go; the keyboard stays on the
    // same lot (or card) when it is still there.
    connect(model, &QAbstractItemModel::rowsInserted, this, &LotsList::restoreCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && isKeyboardRow(current.row()))
            m_currentKey = m_model->entry(current.row()).key;
    });
}

bool LotsList::compact() const
{
    return m_store.state().settings.isCompact();
}

QAccessibleInterface* LotsList::accessibleRow(int row) const
{
    return LotsListAccessible::rowItem(const_cast<LotsList*>(this), row);
}

int LotsList::accessibleRowOf(const QAccessibleInterface* item) const
{
    return LotsListAccessible::rowOfItem(this, item);
}

bool LotsList::isKeyboardRow(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const LotsModel::Kind kind = m_model->entry(row).kind;
    return kind == LotsModel::Kind::Lot || kind == LotsModel::Kind::GroupHeader;
}

void LotsList::setCurrentRow(int row)
{
    if (!isKeyboardRow(row))
        return;
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    viewport()->update();
}

void LotsList::restoreCurrent()
{
    if (m_currentKey.isEmpty())
        return;
    const int row = m_model->rowOfKey(m_currentKey);
    if (row >= 0 && currentIndex().row() != row)
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
}

bool LotsList::focusNextPrevChild(bool next)
{
    // Tab walks the cards' headers and the lot rows in reading order, as if each were a control of
    // its own, and leaves the table only after the last one (or before the first, going back).
    if (hasFocus() && currentRow() >= 0) {
        if (const int target = nextKeyboardRow(currentRow(), next ? 1 : -1); target >= 0) {
            setCurrentRow(target);
            return true;
        }
    }
    return PaintedRowList::focusNextPrevChild(next);
}

void LotsList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // Tabbing in starts at the table's first row, tabbing back in at its last one.
    if (event->reason() == Qt::TabFocusReason)
        setCurrentRow(nextKeyboardRow(-1, 1));
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentRow(nextKeyboardRow(m_model->rowCount(), -1));
    if (currentRow() < 0) {
        restoreCurrent();
        if (currentRow() < 0)
            setCurrentRow(nextKeyboardRow(-1, 1));
    }
    viewport()->update();
}

void LotsList::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void LotsList::keyPressEvent(QKeyEvent* event)
{
    // A key the price editor let pass (its Return, say) reaches the list too: only keys meant
    // for the list itself act on its rows.
    if (QApplication::focusWidget() != this) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int row = currentRow();
    const bool lot = row >= 0 && m_model->entry(row).kind == LotsModel::Kind::Lot;
    const bool header = row >= 0 && m_model->entry(row).kind == LotsModel::Kind::GroupHeader;
    const int key = event->key();
    const QString text = event->text();

    if (modifiers == Qt::ShiftModifier && key == Qt::Key_F10) {
        if (lot)
            openMenu(row);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        // Plus and minus as typed, from the main keys or the keypad, whatever the layout.
        if (text == u"+" || text == u"=" || key == Qt::Key_Plus) {
            if (lot)
                activate(row, LotPart::Plus);
            event->accept();
            return;
        }
        if (text == u"-" || text == u"\u2212" || key == Qt::Key_Minus) {
            if (lot)
                activate(row, LotPart::Minus);
            event->accept();
            return;
        }
    }
    if (modifiers != Qt::NoModifier) {
        QListView::keyPressEvent(event);
        return;
    }

    const int page = std::max(1, viewport()->height() / int(LotRow::height(compact())));
    int target = -1;
    switch (key) {
    case Qt::Key_Up: target = row < 0 ? nextKeyboardRow(-1, 1) : nextKeyboardRow(row, -1); break;
    case Qt::Key_Down: target = nextKeyboardRow(row, 1); break;
    case Qt::Key_Home: target = nextKeyboardRow(-1, 1); break;
    case Qt::Key_End: target = nextKeyboardRow(m_model->rowCount(), -1); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int step = key == Qt::Key_PageUp ? -1 : 1;
        target = row;
        for (int i = 0; i < page; ++i) {
            const int next = nextKeyboardRow(target, step);
            if (next < 0)
                break;
            target = next;
        }
        break;
    }
    case Qt::Key_Space:
        if (lot)
            activate(row, LotPart::Toggle);
        else if (header)
            activate(row, LotPart::RaiseSection);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (lot)
            activate(row, LotPart::Price);
        else if (header)
            activate(row, LotPart::RaiseSection);
        event->accept();
        return;
    case Qt::Key_F2:
        if (lot)
            activate(row, LotPart::Price);
        event->accept();
        return;
    case Qt::Key_Menu:
        if (lot)
            openMenu(row);
        event->accept();
        return;
    default: event->ignore(); return;
    }
    if (target >= 0)
        setCurrentRow(target);
    event->accept();
}

void LotsList::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key (or Shift+F10 where the system turns it into this event) opens the current
    // row's menu; a right click opens the menu of the row under the pointer.
    int row = currentRow();
    if (event->reason() == QContextMenuEvent::Mouse)
        row = indexAt(event->pos()).row();
    if (row >= 0 && row < m_model->rowCount() && m_model->entry(row).kind == LotsModel::Kind::Lot) {
        if (event->reason() == QContextMenuEvent::Mouse)
            setCurrentRow(row);
        openMenu(row);
    }
    event->accept();
}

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
        // A click on a row's body picks it for the keyboard, as in any list.
        if (isKeyboardRow(row))
            selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
        event->accept();
        return;
    }
    m_pressedRow = row;
    m_pressedPart = part;
    repaintRow(row);
    event->accept();
}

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
    m_pressedRow = -1;
    m_pressedPart = LotPart::None;
    repaintRow(row);
    const QPoint position = event->position().toPoint();
    if (indexAt(position).row() == row && partAt(row, position) == part) {
        // The keyboard goes on from the row last clicked.
        if (isKeyboardRow(row))
            selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
        activate(row, part);
    }
    event->accept();
}

void LotsList::updateHover(const QPoint& position)
{
    const int row = keyboardRowAt(position);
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
    if (row == m_hoverRow && part == m_hoverPart)
        return;
    const int previous = m_hoverRow;
    m_hoverRow = row;
    m_hoverPart = part;
    repaintRow(previous);
    if (row != previous)
        repaintRow(row);
}

void LotsList::clearHover()
{
    setHover(-1, LotPart::None);
}

void LotsList::forgetPointerRows()
{
    m_hoverRow = m_pressedRow = -1;
    m_hoverPart = m_pressedPart = LotPart::None;
}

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
        const qint64 amount = lot.amount == std::numeric_limits<qint64>::min() ? lot.amount : lot.amount - 1;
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
        edit(index);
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AppStore* store = &m_store;
    const QString game = lot.game;
    menu->addAction(QStringLiteral("Поднять лот"), this, [store, game] { store->raise(game); });
    // The lot's key-issuing mark; its queue is filled on the automation screen.
    const QString id = lot.id;
    QAction* delivery = menu->addAction(QStringLiteral("Автовыдача ключей"), this,
                                        [store, id](bool on) { store->setLotAutoDelivery(id, on); });
    delivery->setObjectName(QStringLiteral("lotMenuAutoDelivery"));
    delivery->setCheckable(true);
    delivery->setChecked(lot.autoDelivery);
    // Deleting is done on the lot's own page of the marketplace; a demo lot has no such page.
    if (m_store.liveData()) {
        menu->addSeparator();
        const QString url = m_store.marketplaceUrl(QStringLiteral("/lots/offerEdit?offer=") +
                                                   QString::fromUtf8(QUrl::toPercentEncoding(lot.id)));
        QAction* remove = menu->addAction(QStringLiteral("Удалить на FunPay…"), this, [store, url] {
            MarketplacePage::open(*store, url, QStringLiteral("Страница лота на FunPay, где его можно удалить"));
        });
        // Destructive: a menu item cannot take a colour of its own, so a red symbol marks it.
        remove->setObjectName(QStringLiteral("lotMenuDelete"));
        remove->setIcon(Icons::icon(u"trash", Palette::red(), 13));
    }
    m_menu = menu;
    const QRect anchor = partRect(row, LotPart::Menu);
    menu->popup(viewport()->mapToGlobal(anchor.bottomRight()) - QPoint(menu->sizeHint().width(), 0));
}
