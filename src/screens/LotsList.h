#pragma once

#include "screens/LotPart.h"

#include <QListView>
#include <QPointer>

class AppStore;
class LotsDelegate;
class LotsModel;
class QMenu;

// The scrolling column of the lots screen. Rows are painted; this view tracks the pointer for
// hover and pressed looks and turns clicks on a row's controls into store actions.
class LotsList : public QListView {
    Q_OBJECT

public:
    LotsList(AppStore& store, LotsModel* model, QWidget* overview, QWidget* parent = nullptr);

    LotsModel* lotsModel() const { return m_model; }
    LotsDelegate* lotsDelegate() const { return m_delegate; }
    QWidget* overview() const { return m_overview; }

    int hoverRow() const { return m_hoverRow; }
    LotPart hoverPart() const { return m_hoverPart; }
    int pressedRow() const { return m_pressedRow; }
    LotPart pressedPart() const { return m_pressedPart; }

    // Where a control of a row is on the viewport (empty when the row has no such control).
    QRect partRect(int row, LotPart part) const;
    LotPart partAt(int row, const QPoint& position) const;

    // The row menu now open, if any.
    QMenu* rowMenu() const;

    // Keeps the scroll position over a change of the rows.
    void restoreScroll(int value);

    // The keyboard's row: a lot row or a card header (for its raise button); -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);
    // What a row's control does when clicked, also for the keyboard and assistive technology.
    void activate(int row, LotPart part);

Q_SIGNALS:
    // The amount a stepper asked the store for, before the store clamps it.
    void amountStepped(const QString& lotId, qint64 amount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateHover(const QPoint& position);
    void setHover(int row, LotPart part);
    void repaintRow(int row);
    void openMenu(int row);
    bool isKeyboardRow(int row) const;
    int nextKeyboardRow(int from, int step) const;
    void restoreCurrent();

    AppStore& m_store;
    LotsModel* m_model;
    LotsDelegate* m_delegate;
    QWidget* m_overview;
    int m_hoverRow = -1;
    LotPart m_hoverPart = LotPart::None;
    int m_pressedRow = -1;
    LotPart m_pressedPart = LotPart::None;
    QPointer<QMenu> m_menu;
    QString m_currentKey;  // the model key of the keyboard's row, kept across row replacements
};
