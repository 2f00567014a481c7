#include "common/Clock.h"

#include <QCoroTimer>

namespace {
Clock* g_current = nullptr;
}

Clock& Clock::current()
{
    static SystemClock systemClock;
    return g_current ? *g_current : systemClock;
}

void Clock::setCurrent(Clock* clock)
{
    g_current = clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<> SystemClock::sleep(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}
