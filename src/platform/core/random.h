#pragma once
// A world's seeded random generator. Integer ranges are half-open [min, max), float ranges
// inclusive [min, max]. Seeding makes a run repeatable, and a seed draws the same values in
// every build, whatever its standard library.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    /// An integer in [min, max); `min` when the range is empty.
    int Range(int min, int max);
    /// A float in [min, max], both ends included.
    float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    float Value();

private:
    std::mt19937 engine_{12345};
};

}  // namespace engine
