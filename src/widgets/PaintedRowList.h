#pragma once

#include <QListView>

class QAbstractItemDelegate;
class QAccessibleInterface;

// A scrolling screen column whose rows are painted by a delegate, under an overview block that is a
// real widget in the first row. It owns what such lists share: the look of the viewport, a pointer
// that the rows follow while the list scrolls under it, a layout done before the first paint, and
// a keyboard that walks only the rows a subclass says it may stop on.
class PaintedRowList : public QListView {
    Q_OBJECT

public:
    QWidget* overview() const { return m_overview; }

    // Keeps the scroll position over a change of the rows.
    void restoreScroll(int value);

    // The keyboard's row: the current row if it is one the keyboard stops on, else -1.
    int currentRow() const;
    bool isKeyboardStop(int row) const { return row >= 0 && isKeyboardRow(row); }
    // The rows a screen reader meets below the overview: the keyboard's rows, and any a subclass
    // adds for reading only (a note that the list is empty).
    virtual bool isReadRow(int row) const { return isKeyboardStop(row); }
    // What a press on a keyboard row does (Return, a click, a screen reader's action).
    virtual void activateRow(int row) { Q_UNUSED(row); }
    // A row with controls of its own (a lot's switch and steppers) gives screen readers its own
    // interface, and tells which row an interface of its own stands for; by default rows are
    // plain items (PaintedRowListAccessible).
    virtual QAccessibleInterface* accessibleRow(int row) const
    {
        Q_UNUSED(row);
        return nullptr;
    }
    virtual int accessibleRowOf(const QAccessibleInterface* item) const
    {
        Q_UNUSED(item);
        return -1;
    }

    // The room the overview's row gives it, above and below the block itself.
    int overviewRowHeight() const;
    static QRect overviewGeometry(const QRectF& itemRect);

    static constexpr qreal kOverviewTop = 22;
    static constexpr qreal kOverviewBottom = 16;

protected:
    explicit PaintedRowList(QWidget* parent);

    // Hands the list its rows and their painter; the first row holds `overview`.
    void setRows(QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* overview);

    virtual bool isKeyboardRow(int row) const = 0;
    // The next row the keyboard stops on from `from` (exclusive) in the direction of `step`, or -1.
    int nextKeyboardRow(int from, int step) const;
    // The row under `position` if the keyboard stops on it, else -1.
    int keyboardRowAt(const QPoint& position) const;

    // The pointer is at `position` on the viewport, after a move or a scroll under it.
    virtual void updateHover(const QPoint& position) = 0;
    // The pointer left the list.
    virtual void clearHover() = 0;
    // Rows are about to come, go or move: hover and press kept as row numbers would point elsewhere.
    virtual void forgetPointerRows() = 0;

    void repaintRow(int row);

    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_overview = nullptr;
};
