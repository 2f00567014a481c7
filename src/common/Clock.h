#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <chrono>

// Every "now" and every wait of the program goes through this seam, so tests can run
// a five-second poll or a toast's life in virtual time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Resumes the awaiting coroutine on the interface thread once `duration` has passed.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;

    // The clock the program uses; the system clock unless a test installed another.
    static Clock& current();
    static void setCurrent(Clock* clock);  // nullptr restores the system clock
    // Overrides current() on the calling thread only (nullptr ends that), for work handed to a
    // worker that must see the "now" it was handed over with.
    static void setCurrentForThread(Clock* clock);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;
};
