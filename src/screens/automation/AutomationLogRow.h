#pragma once

#include "model/AppState.h"

#include <QWidget>

class TextLabel;

// One log entry: the kind's symbol in its tint, the text, and how long ago it happened.
class AutomationLogRow : public QWidget {
    Q_OBJECT

public:
    explicit AutomationLogRow(QWidget* parent = nullptr);

    void setEntry(const LogEntry& entry);
    const LogEntry& entry() const { return m_entry; }
    QWidget* symbol() const { return m_symbol; }
    TextLabel* text() const { return m_text; }
    TextLabel* age() const { return m_age; }

private:
    LogEntry m_entry;
    QWidget* m_symbol;
    TextLabel* m_text;
    TextLabel* m_age;
};
