/*
 * Maps a progress from 0 to 1 onto an eased one. EaseAt clamps the input first, so the helper
 * curves are evaluated only within that range.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

float BounceOut(float t) {
    // Four parabolas that meet at 1, the later ones dipping to 0.75, 0.9375 and 0.984375.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float BackOut(float t) {
    const float u = 1 - t;
    // Overshoots before settling: t = 0.5 gives 1 - 0.125 + 0.5 = 1.375.
    return 1 - u * u * u + u * std::sin(std::numbers::pi_v<float> * u);
}

float ElasticOut(float t) {
    // Pulls the start to 0 and fades to 1, leaving the two cosine swings to shrink as t nears 1.
    const float settle = 1 - std::pow(1 - t, 8.0f);
    return (1 - (1 - std::pow(t, 0.125f)) * std::cos(4 * std::numbers::pi_v<float> * t)) * settle;
}

}  // namespace

float EaseAt(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::Smooth: return t * t * (3 - 2 * t);
        case Ease::Accelerate: return t * t;
        case Ease::Back: return BackOut(t);
        case Ease::Elastic: return ElasticOut(t);
        case Ease::Bounce: return BounceOut(t);
    }
    return t;
}

}  // namespace engine
