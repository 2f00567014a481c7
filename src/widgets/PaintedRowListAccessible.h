#pragma once

#include <QAccessibleWidget>

class PaintedRowList;

// A painted row list for screen readers. The toolkit's own list interface sees only cells, not the
// overview block that sits in the first row, and it names the band and spacer rows too: this one
// exposes the overview block first, then the rows a reader should meet, each named by the model's
// accessible text. A list whose rows hold controls of their own gives them through rowInterface().
class PaintedRowListAccessible : public QAccessibleWidget {
public:
    explicit PaintedRowListAccessible(PaintedRowList* list);
    ~PaintedRowListAccessible() override;

    PaintedRowList* list() const;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The rows a reader meets, in order.
    QList<int> readRows() const;

    // Makes this interface for every painted row list that no more particular factory serves.
    // Installed when the program starts, before any list exists (AccessibleFactories).
    static QAccessibleInterface* factory(const QString& className, QObject* object);

protected:
    // The interface of one of readRows(); by default a list item that opens with a press.
    virtual QAccessibleInterface* rowInterface(int row) const;
    // The row an interface of rowInterface() stands for, or -1.
    virtual int rowOf(const QAccessibleInterface* child) const;

private:
    void forgetRows();

    // Row interfaces live until the rows change, so a reader that holds one keeps the same object.
    mutable QHash<int, QAccessible::Id> m_rows;
    QList<QMetaObject::Connection> m_connections;
};
