#pragma once

#include <QListView>

class AppStore;
class OrdersDelegate;
class OrdersModel;

// The scrolling column of the orders screen. Rows are painted; this view tracks the pointer for
// the hover look, opens the clicked order, and lets the keyboard walk the orders (arrows, Home,
// End, Page keys) and open one with Return or Space.
class OrdersList : public QListView {
    Q_OBJECT

public:
    OrdersList(AppStore& store, OrdersModel* model, QWidget* overview, QWidget* parent = nullptr);

    OrdersModel* ordersModel() const { return m_model; }
    QWidget* overview() const { return m_overview; }

    int hoverRow() const { return m_hoverRow; }
    // The order row the keyboard is on, or -1.
    int keyboardRow() const;

    // Keeps the scroll position over a change of the rows.
    void restoreScroll(int value);
    // Opens the order sheet for the order in `row`; other rows do nothing.
    void openRow(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void updateHover(const QPoint& position);
    void setHover(int row);
    void repaintRow(int row);
    void moveCurrent(int row);
    int orderRowAt(const QPoint& position) const;

    AppStore& m_store;
    OrdersModel* m_model;
    OrdersDelegate* m_delegate;
    QWidget* m_overview;
    int m_hoverRow = -1;
    int m_pressedRow = -1;
};
