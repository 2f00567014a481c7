#include "widgets/PaintedRowListAccessible.h"

#include "widgets/PaintedRowList.h"

#include <QPointer>

namespace {

// One row of a painted list without controls of its own: an order, a read-only note.
class PaintedRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedRowAccessible(PaintedRowList* list, int row) : m_list(list), m_row(row) {}

    bool isValid() const override { return m_list && m_row < m_list->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return m_list->model()->index(m_row, 0).data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_list->visualRect(m_list->model()->index(m_row, 0)).intersected(m_list->viewport()->rect());
        return local.isEmpty() ? QRect() : QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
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
            s.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && stop() ? static_cast<QAccessibleActionInterface*>(this)
                                                               : nullptr;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& name) override
    {
        if (isValid() && name == QAccessibleActionInterface::pressAction())
            m_list->activateRow(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return m_row; }

private:
    bool stop() const { return m_list && m_list->isKeyboardStop(m_row); }

    QPointer<PaintedRowList> m_list;
    int m_row;
};

}  // namespace

PaintedRowListAccessible::PaintedRowListAccessible(PaintedRowList* list) : QAccessibleWidget(list, QAccessible::List)
{
    // Rows are kept by number: when rows come, go or move, the old interfaces would name others.
    const QAbstractItemModel* model = list->model();
    const auto forget = [this] { forgetRows(); };
    m_connections = {QObject::connect(model, &QAbstractItemModel::rowsInserted, list, forget),
                     QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, forget),
                     QObject::connect(model, &QAbstractItemModel::rowsMoved, list, forget),
                     QObject::connect(model, &QAbstractItemModel::modelReset, list, forget)};
}

PaintedRowListAccessible::~PaintedRowListAccessible()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    forgetRows();
}

QAccessibleInterface* PaintedRowListAccessible::factory(const QString& className, QObject* object)
{
    // Asked once per class from the most derived one up, so a list with a factory of its own
    // (the lots table) has been served before this one is asked about its base class.
    if (className == QLatin1String("PaintedRowList") && object && object->isWidgetType())
        return new PaintedRowListAccessible(static_cast<PaintedRowList*>(object));
    return nullptr;
}

PaintedRowList* PaintedRowListAccessible::list() const
{
    return static_cast<PaintedRowList*>(widget());
}

QList<int> PaintedRowListAccessible::readRows() const
{
    QList<int> rows;
    const int count = list()->model()->rowCount();
    for (int row = 1; row < count; ++row)
        if (list()->isReadRow(row))
            rows.append(row);
    return rows;
}

int PaintedRowListAccessible::childCount() const
{
    return 1 + int(readRows().size());
}

QAccessibleInterface* PaintedRowListAccessible::child(int index) const
{
    if (index == 0)
        return list()->overview() ? QAccessible::queryAccessibleInterface(list()->overview()) : nullptr;
    const QList<int> rows = readRows();
    if (index < 1 || index > rows.size())
        return nullptr;
    return rowInterface(rows.at(index - 1));
}

int PaintedRowListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    if (child->object() && child->object() == list()->overview())
        return 0;
    const int index = int(readRows().indexOf(rowOf(child)));
    return index < 0 ? -1 : index + 1;
}

QAccessibleInterface* PaintedRowListAccessible::childAt(int x, int y) const
{
    const int row = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y))).row();
    if (row == 0)
        return child(0);
    return row > 0 && list()->isReadRow(row) ? rowInterface(row) : nullptr;
}

QAccessibleInterface* PaintedRowListAccessible::rowInterface(int row) const
{
    if (const auto id = m_rows.constFind(row); id != m_rows.constEnd())
        if (QAccessibleInterface* existing = QAccessible::accessibleInterface(*id))
            return existing;
    auto* created = new PaintedRowAccessible(list(), row);
    m_rows.insert(row, QAccessible::registerAccessibleInterface(created));
    return created;
}

int PaintedRowListAccessible::rowOf(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const PaintedRowAccessible*>(child);
    return item && item->parent() == this ? item->row() : -1;
}

void PaintedRowListAccessible::forgetRows()
{
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}
