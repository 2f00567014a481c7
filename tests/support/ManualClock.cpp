/*
 * Keeps time that moves only when a test moves it. Awaiting sleep() parks the coroutine in
 * m_sleepers with its due time, and advance() resumes the due ones on the caller's stack.
 */
#include "ManualClock.h"

#include "storage/StateWriter.h"

#include <algorithm>

struct ManualClock::Awaiter {
    ManualClock* clock;
    qint64 dueMs;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        clock->m_sleepers.push_back({dueMs, clock->m_nextOrder++, handle});
    }
    void await_resume() const noexcept {}
};

ManualClock::ManualClock(const QDateTime& start) : m_nowMs(start.toMSecsSinceEpoch())
{
    Clock::setCurrent(this);
}

ManualClock::~ManualClock()
{
    Clock::setCurrent(nullptr);
}

QCoro::Task<> ManualClock::sleep(std::chrono::milliseconds duration)
{
    // The awaiter suspends even for a zero duration, so such a sleeper resumes at the next
    // advance(), advance(0) included.
    co_await Awaiter{this, m_nowMs + duration.count()};
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    const qint64 target = m_nowMs + duration.count();
    // The search starts afresh each round, so a sleep begun by a woken coroutine also ends in this
    // call if it is due by `target`.
    for (;;) {
        const auto next = std::min_element(m_sleepers.begin(), m_sleepers.end(), [](const Sleeper& a, const Sleeper& b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
        });
        if (next == m_sleepers.end() || next->dueMs > target)
            break;
        // Copied and erased before resuming, because the coroutine may sleep again and grow the
        // vector, which would invalidate `next`.
        const Sleeper sleeper = *next;
        m_sleepers.erase(next);
        // After setNow() has jumped past a due time, the maximum keeps the clock from going back.
        m_nowMs = std::max(m_nowMs, sleeper.dueMs);
        sleeper.handle.resume();
        // In virtual time a state write on the worker takes no time: it is done, and reported,
        // before the clock moves on.
        StateWriter::settleAll();
    }
    m_nowMs = std::max(m_nowMs, target);
}

std::optional<QDateTime> ManualClock::nextDue() const
{
    const auto next = std::min_element(m_sleepers.begin(), m_sleepers.end(),
                                       [](const Sleeper& a, const Sleeper& b) { return a.dueMs < b.dueMs; });
    if (next == m_sleepers.end())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(next->dueMs, Qt::UTC);
}
