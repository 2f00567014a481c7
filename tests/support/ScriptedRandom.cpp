/*
 * Hands out scripted numbers in order, clamped to the requested range: a scripted 5 becomes 10 for
 * between(10, 20). An empty script gives the low bound.
 */
#include "ScriptedRandom.h"

#include <algorithm>

ScriptedRandom::ScriptedRandom(QList<qint64> values) : m_values(std::move(values))
{
    Random::setCurrent(this);
}

ScriptedRandom::~ScriptedRandom()
{
    Random::setCurrent(nullptr);
}

qint64 ScriptedRandom::between(qint64 low, qint64 high)
{
    if (m_values.isEmpty())
        return low;
    const qint64 value = m_values.at(std::min<int>(m_next, int(m_values.size()) - 1));
    ++m_next;
    return std::clamp(value, low, std::max(low, high));
}
