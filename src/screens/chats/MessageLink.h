#pragma once

#include <QAbstractButton>

// A link laid over a message row by the message list: "Показать полностью" / "Свернуть" under a
// long message, "Не отправлено — повторить" under one the marketplace did not take. It takes the
// keyboard (Space or Return acts, the menu key opens the message's menu), shows where the keyboard
// is, and tells a screen reader what it does to which message.
class MessageLink : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { Expand, Retry };

    MessageLink(Kind kind, qint64 messageId, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    qint64 messageId() const { return m_messageId; }
    // The words of the link and the message it belongs to, as a screen reader says them.
    void setTexts(const QString& text, const QString& messageText);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
    qint64 m_messageId;
    bool m_hovered = false;
};
