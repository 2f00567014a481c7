#pragma once

#include "model/AppState.h"

#include <QAbstractButton>

class TextLabel;

// One log entry: the kind's symbol in its tint, the text, and how long ago it happened. An entry
// that names a dialog or an order is a button that opens it (click, Space or Enter).
class AutomationLogRow : public QAbstractButton {
    Q_OBJECT

public:
    explicit AutomationLogRow(QWidget* parent = nullptr);

    void setEntry(const LogEntry& entry);
    const LogEntry& entry() const { return m_entry; }
    bool opens() const { return !m_entry.node.isEmpty() || !m_entry.orderId.isEmpty(); }
    QWidget* symbol() const { return m_symbol; }
    TextLabel* text() const { return m_text; }
    TextLabel* age() const { return m_age; }

Q_SIGNALS:
    void openRequested(const LogEntry& entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LogEntry m_entry;
    QWidget* m_symbol;
    TextLabel* m_text;
    TextLabel* m_age;
};
