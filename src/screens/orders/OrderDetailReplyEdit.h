#pragma once

#include <QWidget>

class QPlainTextEdit;

// The box for the seller's answer to a review: plain text on a faint rounded field, whose outline
// takes the accent while it has the keyboard. Tab leaves the box rather than typing a tab.
class OrderDetailReplyEdit : public QWidget {
    Q_OBJECT

public:
    explicit OrderDetailReplyEdit(QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_edit; }
    QString text() const;

    static constexpr int kHeight = 54;
    static constexpr int kInset = 6;
    static constexpr qreal kRadius = 8;

Q_SIGNALS:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColours();

    QPlainTextEdit* m_edit;
};
