#pragma once

#include "common/Clock.h"

#include <coroutine>
#include <vector>

// Virtual time for tests. Installs itself as the program's clock for its lifetime;
// advance() wakes the due sleepers in time order, each seeing its own due time as "now".
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    ~ManualClock() override;

    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    void advance(std::chrono::milliseconds duration);
    void setNow(const QDateTime& now) { m_now = now; }
    int pendingSleepers() const { return int(m_sleepers.size()); }

private:
    struct Sleeper {
        QDateTime due;
        quint64 order;
        std::coroutine_handle<> handle;
    };
    struct Awaiter;

    QDateTime m_now;
    quint64 m_nextOrder = 0;
    std::vector<Sleeper> m_sleepers;
};
