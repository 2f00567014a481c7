#include "marketplace/OffThread.h"

#include "common/Clock.h"

#include <QThreadPool>

namespace {

// The "now" a reader sees: the moment its page reached the interface thread, exactly as when it
// was read there, and never a test's clock that moves on (or goes away) while the reader runs.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds) override { co_return; }

private:
    QDateTime m_now;
};

OffThread::Executor& executor()
{
    static OffThread::Executor current;
    return current;
}

}  // namespace

namespace OffThread {

void setExecutor(Executor executor)
{
    ::executor() = std::move(executor);
}

void start(Job job)
{
    // The shared pool, which the application waits for when it quits: a reader still running then
    // finishes on the data it owns before anything it uses goes away.
    Job frozen = [now = Clock::current().now(), job = std::move(job)] {
        FixedClock clock(now);
        struct Installed {
            explicit Installed(Clock* clock) { Clock::setCurrentForThread(clock); }
            ~Installed() { Clock::setCurrentForThread(nullptr); }
        } installed(&clock);
        job();
    };
    if (const Executor& custom = executor())
        custom(std::move(frozen));
    else
        QThreadPool::globalInstance()->start(std::move(frozen));
}

}  // namespace OffThread
