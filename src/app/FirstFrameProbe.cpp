#include "app/FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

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
    std::printf("first-frame %.3f\n", double(m_sinceMain.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    // Nothing of the run is worth keeping: no save, no teardown.
    std::_Exit(0);
}
