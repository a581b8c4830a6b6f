#pragma once
// A value keyed over time, as designers draw it: cubic Hermite between neighbouring keys, each
// key's tangents being slopes (value per second of curve time). Before the first key the curve
// holds the first value and after the last the last value; with no keys it reads 0.
// A plain value type.

#include <vector>

namespace engine {

class AnimationCurve {
  public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   ///< slope arriving at the key, value per unit of time
        float outTangent = 0;  ///< slope leaving the key, value per unit of time
    };

    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Key> keys);
    /// A straight line through (t0, v0) and (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// The curve's value at `time`.
    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }

  private:
    std::vector<Key> keys_;
};

}  // namespace engine
