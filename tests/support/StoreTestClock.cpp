/*
 * Counts each wait under its length in milliseconds, then leaves the sleeping to the wrapped
 * clock, which becomes current again on destruction.
 */
#include "StoreTestClock.h"

StoreTestClock::StoreTestClock(ManualClock& inner) : m_inner(inner)
{
    Clock::setCurrent(this);
}

StoreTestClock::~StoreTestClock()
{
    Clock::setCurrent(&m_inner);
}

QCoro::Task<> StoreTestClock::sleep(std::chrono::milliseconds duration)
{
    ++m_started[duration.count()];
    return m_inner.sleep(duration);
}
