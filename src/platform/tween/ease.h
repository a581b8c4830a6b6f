#pragma once

namespace engine {

/// The shapes a transition can take from its start value (0) to its target (1).
enum class Ease {
    Linear,      ///< t
    Smooth,      ///< t²(3 − 2t)
    Accelerate,  ///< t²
    Back,        ///< 1 − u³ + u·sin(πu), u = 1 − t: overshoots the target, then settles
    Elastic,     ///< (1 − (1 − t^0.125)·cos(4πt))·(1 − (1 − t)^8): springs around the target
    Bounce,      ///< the classic bounce-out curve: lands on the target in four shrinking hops
};

/// The easing's value at `t` (clamped to [0, 1]); 0 at t = 0 and 1 at t = 1.
float EaseAt(Ease ease, float t);

}  // namespace engine
