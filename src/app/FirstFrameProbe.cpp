#include "app/FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

bool FirstFrameProbe::requested()
{
    return !qEnvironmentVariableIsEmpty("TARVELLO_EXIT_AFTER_FIRST_FRAME");
}

FirstFrameProbe::FirstFrameProbe(QWidget& window, QElapsedTimer sinceMain) : QObject(&window), m_sinceMain(sinceMain)
{
    window.installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject*, QEvent* event)
{
    // The paint event starts the frame; the zero timer fires once the frame has been painted and
    // handed to the window system, which is when the seller sees it.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &FirstFrameProbe::report);
    }
    return false;
}

void FirstFrameProbe::report()
{
    // The resident memory at that moment too (its pages from /proc/self/statm): what a big
    // shop's start leaves behind, which the kernel's peak figure at exit does not tell.
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%*s %ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    std::printf("first-frame %.3f rss-kib %ld\n", double(m_sinceMain.nsecsElapsed()) / 1e6,
                pages * (::sysconf(_SC_PAGESIZE) / 1024));
    std::fflush(stdout);
    // Nothing of the run is worth keeping: no save, no teardown.
    std::_Exit(0);
}
