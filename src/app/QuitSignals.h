#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a session logout, `kill`, Ctrl+C in a terminal) reach the program as
// a Qt signal on the interface thread, so it can end the way "Выйти" does and write its state
// first. The handler itself only writes the signal's number to a socket pair.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void readPending();

    static int s_writeEnd;
    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
