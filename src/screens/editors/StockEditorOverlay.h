#pragma once

#include <QPointer>
#include <QWidget>

// Shows one sheet over a whole window, as the store's sheets are shown: the window dims and
// ignores the pointer, and is closed off from the keyboard and screen readers while the sheet is
// up (SheetScope); the sheet sits in a raised frame near the top, Tab goes round it, Escape asks
// to close it from anywhere in it, and the control that opened it has the keyboard again after.
// The automation screen uses it for the stock editor, which belongs to the screen, not the store.
class SheetScope;

class StockEditorOverlay : public QWidget {
    Q_OBJECT

public:
    // Covers `window` and follows its size; `sheet` becomes its child.
    StockEditorOverlay(QWidget* window, QWidget* sheet);

    ~StockEditorOverlay() override;

    QWidget* sheet() const { return m_sheet; }

    static constexpr int kRadius = 14;
    static constexpr int kTopMargin = 56;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layoutSheet();

    QPointer<QWidget> m_sheet;
    SheetScope* m_scope;
};
