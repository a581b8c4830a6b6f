#pragma once
// The one seeded random generator of the game. Integer ranges are half-open [min, max),
// float ranges inclusive [min, max]. Seeding makes a run repeatable, and a seed draws the same
// values in every build, whatever its standard library.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }
    /// An integer in [min, max); `min` when the range is empty.
    static int Range(int min, int max);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    static float Value();

private:
    static std::mt19937& Engine();
};

}  // namespace engine
