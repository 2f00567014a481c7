/*
 * Hands out the installed generator, or else a system one; the installed one is borrowed and must
 * outlive its use.
 */
#include "common/Random.h"

#include <QRandomGenerator>

namespace {

class SystemRandom final : public Random {
public:
    qint64 between(qint64 low, qint64 high) override
    {
        if (high <= low)
            return low;
        // bounded() leaves out its upper end, hence the + 1.
        return QRandomGenerator::global()->bounded(low, high + 1);
    }
};

Random* g_current = nullptr;

}  // namespace

Random& Random::current()
{
    static SystemRandom systemRandom;
    return g_current ? *g_current : systemRandom;
}

void Random::setCurrent(Random* random)
{
    g_current = random;
}
