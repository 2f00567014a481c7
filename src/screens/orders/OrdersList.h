#pragma once

#include "widgets/PaintedRowList.h"

class AppStore;
class OrdersDelegate;
class OrdersModel;

// The scrolling column of the orders screen. Rows are painted; this view tracks the pointer for
// the hover look, opens the clicked order, and lets the keyboard walk the orders (arrows, Home,
// End, Page keys) and open one with Return or Space.
class OrdersList : public PaintedRowList {
    Q_OBJECT

public:
    OrdersList(AppStore& store, OrdersModel* model, QWidget* overview, QWidget* parent = nullptr);

    OrdersModel* ordersModel() const { return m_model; }
    // The density setting asks for shorter order rows.
    bool compact() const;

    int hoverRow() const { return m_hoverRow; }
    // The order row the keyboard is on while the list has focus, or -1.
    int keyboardRow() const;

    // Opens the order sheet for the order in `row`; other rows do nothing.
    void openRow(int row);

    // A reader also meets the note of an empty filter.
    bool isReadRow(int row) const override;
    void activateRow(int row) override { openRow(row); }

protected:
    bool isKeyboardRow(int row) const override;
    void updateHover(const QPoint& position) override;
    void clearHover() override;
    void forgetPointerRows() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void setHover(int row);
    void moveCurrent(int row);

    AppStore& m_store;
    OrdersModel* m_model;
    OrdersDelegate* m_delegate;
    int m_hoverRow = -1;
    int m_pressedRow = -1;
};
