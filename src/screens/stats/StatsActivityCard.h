#pragma once

#include "model/AppState.h"
#include "theme/Card.h"

class QVBoxLayout;

// The latest automation events: a dot by kind, the event's text and how long ago it was.
class StatsActivityCard : public Card {
    Q_OBJECT

public:
    explicit StatsActivityCard(QWidget* parent = nullptr);

    void setLog(const QList<LogEntry>& log);
    int rowCount() const;
    const QList<LogEntry>& shown() const { return m_shown; }

private:
    QVBoxLayout* m_rows;
    QList<LogEntry> m_shown;
};
