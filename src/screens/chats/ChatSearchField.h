#pragma once

#include <QWidget>

class AppStore;
class QLineEdit;
class StyledButton;

// The search row of the dialog list: a magnifier, the field bound to the store's search text, and a
// clear button while there is something to clear, on a rounded well.
class ChatSearchField : public QWidget {
    Q_OBJECT

public:
    explicit ChatSearchField(AppStore& store, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    StyledButton* clearButton() const { return m_clear; }

    static constexpr int kHeight = 30;
    // The longest search the field takes.
    static constexpr int kMaxLength = 200;
    static constexpr qreal kRadius = 8.0;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncFromStore();

    AppStore& m_store;
    QLineEdit* m_edit;
    StyledButton* m_clear;
};
