#pragma once

#include "widgets/RowListAccessible.h"

class PaintedRowList;

// A painted row list for screen readers: its overview block first, then the rows the keyboard
// stops on and the notes a subclass adds, each asked of the list when a reader reads it.
class PaintedRowListAccessible : public RowListAccessible {
public:
    explicit PaintedRowListAccessible(PaintedRowList* list);

    // Serves every painted row list. Installed when the program starts (AccessibleFactories).
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    QWidget* overview() const override;
    bool isReadRow(int row) const override;
    bool isStop(int row) const override;
    int currentRow() const override;
    void activate(int row) override;
    QAccessibleInterface* customRow(int row) const override;
    int rowOfCustom(const QAccessibleInterface* child) const override;

private:
    PaintedRowList* list() const;
};
