#pragma once

#include <QWidget>

#include <functional>

class StyledButton;
class TextLabel;

// Asked before automation starts acting on the seller's account: what will happen, in plain words.
class AutomationConfirmSheet : public QWidget {
    Q_OBJECT

public:
    AutomationConfirmSheet(std::function<void()> confirm, std::function<void()> dismiss, QWidget* parent = nullptr);

    TextLabel* text() const { return m_text; }
    StyledButton* confirmButton() const { return m_confirm; }
    StyledButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

    static QString warning();
    static constexpr int kWidth = 460;

private:
    TextLabel* m_text;
    StyledButton* m_cancel;
    StyledButton* m_confirm;
};
