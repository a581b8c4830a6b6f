#pragma once
// The engine's value types and the helpers that follow its conventions: Y up, X right, Z forward,
// left-handed; rotations are quaternions; Euler angles are degrees applied Z, then X, then Y.
// Stands on GLM; every type here is a plain value.

#include <climits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
    }
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
}  // namespace Vec3

inline const Quaternion kIdentity{1, 0, 0, 0};

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
/// Euler angles in degrees (each in [0, 360)) that give back `q` through `Euler`.
Vector3 EulerAngles(Quaternion q);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
/// A zero `forward` gives the identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
/// Unit quaternion interpolation, `t` clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
/// The matrix that scales, then rotates, then moves: translate(position) · rotate · scale(scale),
/// written out instead of multiplied (two of the three products are by mostly zeros).
Matrix4 TrsMatrix(Vector3 position, Quaternion rotation, Vector3 scale);

/// `a + b`, held at the int limits instead of wrapping past them.
inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Linear interpolation with `t` clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
/// `current` moved towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
/// Length-safe normalise: a zero vector stays zero.
Vector3 Normalized(Vector3 v);

}  // namespace engine

namespace engine {
/// Component-wise `a / b`, with 0 where `b` is 0 (a zero scale collapses, it does not explode).
inline Vector3 SafeDivide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace engine

// The module's other value type, so that game code includes this one header.
#include "platform/math/animation_curve.h"
