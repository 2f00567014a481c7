/*
 * Resolves the current clock in order: the calling thread's override, the process-wide one, then
 * the system clock. Installed clocks are borrowed, so they must be unset before they are
 * destroyed.
 */
#include "common/Clock.h"

#include <QCoroTimer>

namespace {
Clock* g_current = nullptr;
thread_local Clock* t_current = nullptr;
}

Clock& Clock::current()
{
    static SystemClock systemClock;
    if (t_current)
        return *t_current;
    return g_current ? *g_current : systemClock;
}

void Clock::setCurrent(Clock* clock)
{
    g_current = clock;
}

void Clock::setCurrentForThread(Clock* clock)
{
    t_current = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<> SystemClock::sleep(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}
