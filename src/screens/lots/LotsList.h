#pragma once

#include "screens/lots/LotPart.h"
#include "widgets/PaintedRowList.h"

#include <QPointer>

class AppStore;
class LotsDelegate;
class LotsModel;
class QMenu;

// The scrolling column of the lots screen. Rows are painted; this view tracks the pointer for
// hover and pressed looks and turns clicks on a row's controls into store actions. The keyboard
// stops on every card header and lot row, with Tab as with the arrows; on a lot, Space switches
// it, Return or F2 edits the price, + and − step the amount and the Menu key opens its menu.
class LotsList : public PaintedRowList {
    Q_OBJECT

public:
    LotsList(AppStore& store, LotsModel* model, QWidget* overview, QWidget* parent = nullptr);

    LotsModel* lotsModel() const { return m_model; }
    LotsDelegate* lotsDelegate() const { return m_delegate; }
    // The density setting asks for shorter lot rows.
    bool compact() const;

    int hoverRow() const { return m_hoverRow; }
    LotPart hoverPart() const { return m_hoverPart; }
    int pressedRow() const { return m_pressedRow; }
    LotPart pressedPart() const { return m_pressedPart; }

    // Where a control of a row is on the viewport (empty when the row has no such control).
    QRect partRect(int row, LotPart part) const;
    LotPart partAt(int row, const QPoint& position) const;

    // The row menu now open, if any.
    QMenu* rowMenu() const;

    // The keyboard stops on lot rows and card headers (for their raise button).
    void setCurrentRow(int row);
    // What a row's control does when clicked, also for the keyboard and assistive technology.
    void activate(int row, LotPart part);

    QAccessibleInterface* accessibleRow(int row) const override;
    int accessibleRowOf(const QAccessibleInterface* item) const override;

Q_SIGNALS:
    // The amount a stepper asked the store for, before the store clamps it.
    void amountStepped(const QString& lotId, qint64 amount);

protected:
    bool isKeyboardRow(int row) const override;
    void updateHover(const QPoint& position) override;
    void clearHover() override;
    void forgetPointerRows() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHover(int row, LotPart part);
    void openMenu(int row);
    void restoreCurrent();

    AppStore& m_store;
    LotsModel* m_model;
    LotsDelegate* m_delegate;
    int m_hoverRow = -1;
    LotPart m_hoverPart = LotPart::None;
    int m_pressedRow = -1;
    LotPart m_pressedPart = LotPart::None;
    QPointer<QMenu> m_menu;
    QString m_currentKey;  // the model key of the keyboard's row, kept across row replacements
};
