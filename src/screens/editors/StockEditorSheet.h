#pragma once

#include "model/AppState.h"

#include <QWidget>

#include <functional>

class AppStore;
class FilledTextEdit;
class QListWidget;
class StyledButton;
class TextLabel;

// The sheet of one lot's issuing queue: the keys waiting in it, masked until the seller asks to
// see them, each removable (a wrong or repeated one), and a box that adds keys, one a line,
// counted as typed. A key already queued, or typed twice, is not added again.
class StockEditorSheet : public QWidget {
    Q_OBJECT

public:
    StockEditorSheet(AppStore& store, Lot lot, std::function<void()> dismiss, QWidget* parent = nullptr);

    const Lot& lot() const { return m_lot; }
    qsizetype keyCount() const;
    TextLabel* title() const { return m_title; }
    QListWidget* queue() const { return m_queue; }
    TextLabel* queueText() const { return m_queueText; }
    StyledButton* revealButton() const { return m_reveal; }
    StyledButton* removeButton() const { return m_remove; }
    FilledTextEdit* keys() const { return m_keys; }
    TextLabel* countText() const { return m_count; }
    StyledButton* addButton() const { return m_add; }
    StyledButton* cancelButton() const { return m_cancel; }
    // The lot's key-issuing mark, in the sheet's working copy until the confirm button.
    StyledButton* markSwitch() const { return m_mark; }

    QSize sizeHint() const override;

    // A key as the queue shows it until revealed: its last four characters and its separators.
    static QString masked(const QString& key);

    static constexpr int kWidth = 480;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void add();
    void showQueue();
    void removeSelected();

    AppStore& m_store;
    Lot m_lot;
    std::function<void()> m_dismiss;
    bool m_revealed = false;
    TextLabel* m_title;
    TextLabel* m_queueText;
    QListWidget* m_queue;
    StyledButton* m_reveal;
    StyledButton* m_remove;
    FilledTextEdit* m_keys;
    TextLabel* m_count;
    StyledButton* m_cancel;
    StyledButton* m_add;
    StyledButton* m_mark;
};
