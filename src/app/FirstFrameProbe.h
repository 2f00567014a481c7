#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// For measuring the start: once `window` has painted its first frame, prints "first-frame <ms>
// rss-kib <KiB>" (milliseconds since `sinceMain` was started, and the resident memory then) on
// standard output and ends the program. Turned on by the environment variable
// TARVELLO_EXIT_AFTER_FIRST_FRAME, so a benchmark can time a real start of the program from the
// outside.
class FirstFrameProbe : public QObject {
    Q_OBJECT

public:
    static bool requested();
    FirstFrameProbe(QWidget& window, QElapsedTimer sinceMain);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QElapsedTimer m_sinceMain;
    bool m_painted = false;
};
