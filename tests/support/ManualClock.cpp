#include "ManualClock.h"

#include <algorithm>

struct ManualClock::Awaiter {
    ManualClock* clock;
    QDateTime due;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        clock->m_sleepers.push_back({due, clock->m_nextOrder++, handle});
    }
    void await_resume() const noexcept {}
};

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start))
{
    Clock::setCurrent(this);
}

ManualClock::~ManualClock()
{
    Clock::setCurrent(nullptr);
}

QCoro::Task<> ManualClock::sleep(std::chrono::milliseconds duration)
{
    co_await Awaiter{this, m_now.addMSecs(duration.count())};
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    const QDateTime target = m_now.addMSecs(duration.count());
    for (;;) {
        auto next = std::min_element(m_sleepers.begin(), m_sleepers.end(), [](const Sleeper& a, const Sleeper& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_sleepers.end() || next->due > target)
            break;
        const Sleeper sleeper = *next;
        m_sleepers.erase(next);
        m_now = std::max(m_now, sleeper.due);
        sleeper.handle.resume();
    }
    m_now = std::max(m_now, target);
}
