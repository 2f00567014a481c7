#pragma once

#include "common/Clock.h"

#include <coroutine>
#include <optional>
#include <vector>

// Virtual time for tests. Installs itself as the program's clock for its lifetime;
// advance() wakes the due sleepers in time order, each seeing its own due time as "now".
class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    ~ManualClock() override;

    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(m_nowMs, Qt::UTC); }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    void advance(std::chrono::milliseconds duration);
    void setNow(const QDateTime& now) { m_nowMs = now.toMSecsSinceEpoch(); }
    int pendingSleepers() const { return int(m_sleepers.size()); }
    // When the earliest sleeper is due; none when nobody sleeps.
    std::optional<QDateTime> nextDue() const;

private:
    // Times are kept as plain milliseconds: a QDateTime copied out of a sleeper that has since
    // been resumed and freed must never be what "now" refers to.
    struct Sleeper {
        qint64 dueMs;
        quint64 order;
        std::coroutine_handle<> handle;
    };
    struct Awaiter;

    qint64 m_nowMs;
    quint64 m_nextOrder = 0;
    std::vector<Sleeper> m_sleepers;
};
