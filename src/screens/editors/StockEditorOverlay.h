#pragma once

#include <QPointer>
#include <QWidget>

// Shows one sheet over a whole window, as the store's sheets are shown: the window dims and
// ignores the pointer, the sheet sits in a raised frame near the top, Escape asks to close it.
// The automation screen uses it for the stock editor, which belongs to the screen, not the store.
class StockEditorOverlay : public QWidget {
    Q_OBJECT

public:
    // Covers `window` and follows its size; `sheet` becomes its child.
    StockEditorOverlay(QWidget* window, QWidget* sheet);

    QWidget* sheet() const { return m_sheet; }

    static constexpr int kRadius = 14;
    static constexpr int kTopMargin = 56;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutSheet();

    QPointer<QWidget> m_sheet;
};
