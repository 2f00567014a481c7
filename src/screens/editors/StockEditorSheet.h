#pragma once

#include "model/AppState.h"

#include <QWidget>

#include <functional>

class AppStore;
class FilledTextEdit;
class StyledButton;
class TextLabel;

// The sheet that adds keys to one lot's issuing queue: one key a line, counted as typed.
class StockEditorSheet : public QWidget {
    Q_OBJECT

public:
    StockEditorSheet(AppStore& store, Lot lot, std::function<void()> dismiss, QWidget* parent = nullptr);

    const Lot& lot() const { return m_lot; }
    qsizetype keyCount() const;
    TextLabel* title() const { return m_title; }
    FilledTextEdit* keys() const { return m_keys; }
    TextLabel* countText() const { return m_count; }
    StyledButton* addButton() const { return m_add; }
    StyledButton* cancelButton() const { return m_cancel; }
    // The lot's key-issuing mark, in the sheet's working copy until the confirm button.
    StyledButton* markSwitch() const { return m_mark; }

    QSize sizeHint() const override;

    static constexpr int kWidth = 480;

private:
    void changed();
    void add();

    AppStore& m_store;
    Lot m_lot;
    std::function<void()> m_dismiss;
    TextLabel* m_title;
    FilledTextEdit* m_keys;
    TextLabel* m_count;
    StyledButton* m_cancel;
    StyledButton* m_add;
    StyledButton* m_mark;
};
