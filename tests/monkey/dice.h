#pragma once
// The monkey's one source of chance: everything it does follows from its seed.

#include <QList>
#include <QString>
#include <cstdint>
#include <random>

class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    // A whole number from low to high, both included.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    // True with the given chance, 0 to 1.
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    template <class T>
    const T& pick(const QList<T>& items)
    {
        return items[between(0, int(items.size()) - 1)];
    }

private:
    std::mt19937_64 engine_;
};
