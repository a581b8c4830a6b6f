#include "platform/core/random.h"

namespace engine {

// The generator's raw output is the same on every standard library, but the library's
// distributions are not: ranges are derived here so that a seed plays the same game in every
// build. Multiply-and-shift maps a 32-bit draw onto the span; draws that would favour the low
// values are redrawn, so every value is equally likely.
int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t scaled = std::uint64_t{engine_()} * span;
    if (static_cast<std::uint32_t>(scaled) < span) {
        const std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span
        while (static_cast<std::uint32_t>(scaled) < threshold) scaled = std::uint64_t{engine_()} * span;
    }
    return static_cast<int>(min + static_cast<std::int64_t>(scaled >> 32));
}

float Random::Value() {
    // Dividing by the largest draw (not one past it) includes 1.
    return static_cast<float>(static_cast<double>(engine_()) / std::mt19937::max());
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
