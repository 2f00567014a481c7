#pragma once

#include "ManualClock.h"

#include <QHash>

// Virtual time that also counts the waits begun, by length. A store's live loop is asleep again
// once one more five-second wait has begun, which is how tests know a pass has ended without
// guessing at real time. Installs itself over the manual clock it wraps, for its lifetime.
class StoreTestClock final : public Clock {
public:
    explicit StoreTestClock(ManualClock& inner);
    ~StoreTestClock() override;

    QDateTime now() const override { return m_inner.now(); }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    int started(std::chrono::milliseconds duration) const { return m_started.value(duration.count()); }
    ManualClock& manual() { return m_inner; }

private:
    ManualClock& m_inner;
    QHash<qint64, int> m_started;
};
