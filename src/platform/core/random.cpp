#include "platform/core/random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(12345);
    return engine;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t pick = std::uniform_int_distribution<std::uint64_t>(0, span - 1)(Engine());
    return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

float Random::Value() {
    // Dividing by the largest draw (not one past it) includes 1.
    return static_cast<float>(static_cast<double>(Engine()()) / std::mt19937::max());
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
