#include "widgets/PaintedRowListAccessible.h"

#include "widgets/PaintedRowList.h"

PaintedRowListAccessible::PaintedRowListAccessible(PaintedRowList* list) : RowListAccessible(list) {}

QAccessibleInterface* PaintedRowListAccessible::factory(const QString& className, QObject* object)
{
    // The toolkit asks about the most derived class first and then each base; the lists differ
    // only through the virtual hooks, so one interface serves them all.
    if (className == QLatin1String("PaintedRowList") && object && object->isWidgetType())
        return new PaintedRowListAccessible(static_cast<PaintedRowList*>(object));
    return nullptr;
}

PaintedRowList* PaintedRowListAccessible::list() const
{
    return static_cast<PaintedRowList*>(widget());
}

QWidget* PaintedRowListAccessible::overview() const
{
    return list()->overview();
}

bool PaintedRowListAccessible::isReadRow(int row) const
{
    // The first row holds the overview block.
    return row > 0 && list()->isReadRow(row);
}

bool PaintedRowListAccessible::isStop(int row) const
{
    return list()->isKeyboardStop(row);
}

int PaintedRowListAccessible::currentRow() const
{
    return list()->currentRow();
}

void PaintedRowListAccessible::activate(int row)
{
    list()->activateRow(row);
}

QAccessibleInterface* PaintedRowListAccessible::customRow(int row) const
{
    return list()->accessibleRow(row);
}

int PaintedRowListAccessible::rowOfCustom(const QAccessibleInterface* child) const
{
    return list()->accessibleRowOf(child);
}
