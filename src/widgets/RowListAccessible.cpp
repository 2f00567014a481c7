/*
 * Presents an item view to screen readers as a list: an optional overview widget first, then the
 * rows that isReadRow() accepts. Plain rows get a RowAccessible on first request, registered with
 * QAccessible and remembered in m_rows by row number. Such an item stores just its view and row,
 * and asks the list and the model for the rest at each query. followModel() drops the remembered
 * items when the rows change, and later queries make new ones.
 */
#include "widgets/RowListAccessible.h"

#include <QAbstractItemView>
#include <QPointer>

namespace {

// One row without controls of its own: a dialog, an order, a read-only note.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QAbstractItemView* view, int row) : m_view(view), m_row(row) {}

    bool isValid() const override { return list() && m_view->model() && m_row < m_view->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return list(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        // The spoken name comes from the model's AccessibleTextRole, so a model must supply it for
        // a row to be announced.
        return m_view->model()->index(m_row, 0).data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Clipping to the viewport makes a row scrolled out of sight return an empty rectangle,
        // which state() reports as offscreen.
        const QRect local = m_view->visualRect(m_view->model()->index(m_row, 0)).intersected(m_view->viewport()->rect());
        return local.isEmpty() ? QRect() : QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return stop() ? QAccessible::ListItem : QAccessible::StaticText; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.offscreen = rect().isEmpty();
        if (stop()) {
            s.focusable = true;
            s.focused = m_view->hasFocus() && list()->currentRow() == m_row;
            s.selectable = true;
            s.selected = list()->isSelected(m_row);
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Rows the keyboard skips expose no action interface, so a reader is not offered a press
        // on a note.
        return type == QAccessible::ActionInterface && stop() ? static_cast<QAccessibleActionInterface*>(this)
                                                               : nullptr;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& name) override
    {
        if (isValid() && name == QAccessibleActionInterface::pressAction())
            list()->activate(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return m_row; }

private:
    RowListAccessible* list() const
    {
        // The list is looked up at each call instead of being stored, so an item holds no pointer
        // to a list interface that may be gone.
        return m_view ? dynamic_cast<RowListAccessible*>(QAccessible::queryAccessibleInterface(m_view.data()))
                      : nullptr;
    }
    bool stop() const { return list() && list()->isStop(m_row); }

    // Becomes null when the view is destroyed, which makes isValid() false for an item a reader
    // still holds.
    QPointer<QAbstractItemView> m_view;
    int m_row;
};

}  // namespace

RowListAccessible::RowListAccessible(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}

RowListAccessible::~RowListAccessible()
{
    // The connected lambdas hold a bare pointer to this object, while their context is the view,
    // which may live longer. They must be cut before the object goes.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    forgetRows();
}

QAbstractItemView* RowListAccessible::view() const
{
    return static_cast<QAbstractItemView*>(widget());
}

int RowListAccessible::currentRow() const
{
    return view()->currentIndex().row();
}

// Maps child positions to row numbers, in ascending order. It is computed afresh at each call, so
// it follows changes in what isReadRow() answers.
QList<int> RowListAccessible::readRows() const
{
    QList<int> rows;
    const int count = view()->model() ? view()->model()->rowCount() : 0;
    for (int row = 0; row < count; ++row)
        if (isReadRow(row))
            rows.append(row);
    return rows;
}

int RowListAccessible::childCount() const
{
    return (overview() ? 1 : 0) + int(readRows().size());
}

QAccessibleInterface* RowListAccessible::child(int index) const
{
    // With an overview and readable rows 1, 3 and 4, child(2) becomes index 1 after the decrement
    // and gives row 3. indexOfChild() does the reverse.
    if (QWidget* block = overview()) {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(block);
        --index;
    }
    const QList<int> rows = readRows();
    if (index < 0 || index >= rows.size())
        return nullptr;
    return rowInterface(rows.at(index));
}

int RowListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    const int first = overview() ? 1 : 0;
    if (first == 1 && child->object() == overview())
        return 0;
    // Custom interfaces are asked about first. A RowAccessible counts only if its parent is this
    // list; for a foreign child row stays negative, is not found, and the result is -1.
    int row = rowOfCustom(child);
    if (row < 0)
        if (const auto* item = dynamic_cast<const RowAccessible*>(child); item && item->parent() == this)
            row = item->row();
    const int index = int(readRows().indexOf(row));
    return index < 0 ? -1 : first + index;
}

QAccessibleInterface* RowListAccessible::childAt(int x, int y) const
{
    // Readers pass screen coordinates, whereas indexAt() and the overview's geometry are compared
    // in the viewport's.
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (QWidget* block = overview(); block && block->geometry().contains(local))
        return QAccessible::queryAccessibleInterface(block);
    const int row = view()->indexAt(local).row();
    return row >= 0 && isReadRow(row) ? rowInterface(row) : nullptr;
}

QAccessibleInterface* RowListAccessible::rowInterface(int row) const
{
    if (QAccessibleInterface* custom = customRow(row))
        return custom;
    // Must come before the lookup: after a model switch m_rows still holds the items of the
    // previous model.
    followModel();
    // The id may no longer resolve to an interface; then a new item is made and its id replaces
    // the old entry.
    if (const auto id = m_rows.constFind(row); id != m_rows.constEnd())
        if (QAccessibleInterface* existing = QAccessible::accessibleInterface(*id))
            return existing;
    auto* created = new RowAccessible(view(), row);
    // Registration hands the item to QAccessible's cache, so it is released by id in forgetRows(),
    // not with delete.
    m_rows.insert(row, QAccessible::registerAccessibleInterface(created));
    return created;
}

void RowListAccessible::followModel() const
{
    // Items are kept by row number: when rows come, go or move, the old ones would name others.
    // The model is looked up here, not when the interface is made: that may be before it is set.
    const QAbstractItemModel* model = view()->model();
    // The connections are made once per model; further queries stop here.
    if (model == m_followed)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    const_cast<RowListAccessible*>(this)->forgetRows();
    m_followed = model;
    if (model == nullptr)
        return;
    // Items are made lazily inside const queries, but dropping them later changes the object,
    // hence the cast.
    auto* self = const_cast<RowListAccessible*>(this);
    const auto forget = [self] { self->forgetRows(); };
    m_connections = {QObject::connect(model, &QAbstractItemModel::rowsInserted, view(), forget),
                     QObject::connect(model, &QAbstractItemModel::rowsRemoved, view(), forget),
                     QObject::connect(model, &QAbstractItemModel::rowsMoved, view(), forget),
                     QObject::connect(model, &QAbstractItemModel::modelReset, view(), forget),
                     QObject::connect(model, &QAbstractItemModel::layoutChanged, view(), forget)};
}

void RowListAccessible::forgetRows()
{
    // Deletes the interfaces themselves, so a pointer got from child() must not be kept across a
    // change of rows.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}
