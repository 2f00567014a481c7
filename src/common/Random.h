#pragma once

#include <QtGlobal>

// Identifier suffixes and the raise jitter draw from here, so tests can fix the numbers.
class Random {
public:
    virtual ~Random() = default;

    // A number in [low, high], both ends included; low when high < low.
    virtual qint64 between(qint64 low, qint64 high) = 0;

    static Random& current();
    static void setCurrent(Random* random);  // nullptr restores the system generator
};
