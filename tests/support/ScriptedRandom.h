#pragma once

#include "common/Random.h"

#include <QList>

// A fixed sequence of numbers for identifier suffixes and jitter; repeats its last one.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(QList<qint64> values);
    ~ScriptedRandom() override;
    qint64 between(qint64 low, qint64 high) override;

private:
    QList<qint64> m_values;
    int m_next = 0;
};
