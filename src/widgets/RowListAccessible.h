#pragma once

#include <QAccessibleWidget>

class QAbstractItemView;

// A list of rows for screen readers: a list that takes the focus (a reader's "focus this" goes to
// the view), with an optional block of real widgets first, then one item per row a reader should
// meet, named by the model's accessible text, selected and focused as the view shows them, opened
// by a press. The toolkit's own list interface cannot take the focus from a reader and sees
// neither a block of widgets inside the list nor which rows are only bands and gaps.
//
// Screens say what their list is through the hooks below; they are asked each time, never kept,
// so an interface made while its widget was still being built behaves as the finished widget.
class RowListAccessible : public QAccessibleWidget {
public:
    explicit RowListAccessible(QAbstractItemView* view);
    ~RowListAccessible() override;

    QAbstractItemView* view() const;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The block of widgets shown first, if any.
    virtual QWidget* overview() const { return nullptr; }
    // Whether a reader meets `row` (rows of the overview and of bands do not count).
    virtual bool isReadRow(int row) const { Q_UNUSED(row); return true; }
    // Whether the keyboard can stop on `row`; the others are read-only notes.
    virtual bool isStop(int row) const { Q_UNUSED(row); return true; }
    // The row the keyboard is on, or -1.
    virtual int currentRow() const;
    virtual bool isSelected(int row) const { Q_UNUSED(row); return false; }
    // What a press on a stop row does.
    virtual void activate(int row) { Q_UNUSED(row); }
    // A row with controls of its own gives its own interface; none gives the plain item.
    virtual QAccessibleInterface* customRow(int row) const { Q_UNUSED(row); return nullptr; }
    // The row a custom interface stands for, or -1.
    virtual int rowOfCustom(const QAccessibleInterface* child) const { Q_UNUSED(child); return -1; }

    QList<int> readRows() const;

private:
    QAccessibleInterface* rowInterface(int row) const;
    void forgetRows();
    void followModel() const;

    // Plain row items live until the rows change, so a reader that holds one keeps the same object.
    mutable QHash<int, QAccessible::Id> m_rows;
    mutable const QObject* m_followed = nullptr;
    mutable QList<QMetaObject::Connection> m_connections;
};
