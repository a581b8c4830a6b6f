/*
 * Converts between Euler angles, directions and quaternions, builds transforms and steps values
 * towards targets. The functions hold no state, and zero lengths or parallel axes take branches of
 * their own. Euler and EulerAngles must keep the same axis order, or angles read back would
 * describe another rotation.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace engine {

Quaternion Euler(Vector3 degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vec3::right);
    const Quaternion qy = glm::angleAxis(r.y, Vec3::up);
    const Quaternion qz = glm::angleAxis(r.z, Vec3::forward);
    // The rightmost factor acts on a vector first, which gives Z, then X, then Y.
    return qy * qx * qz;
}

Vector3 EulerAngles(Quaternion q) {
    // Decompose R = Ry * Rx * Rz: row 1, column 2 of R is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put the whole turn into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return kIdentity;
    const Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // An `up` parallel to `forward` gives no cross product; looking straight up, z.y is 1 and the
    // right axis stands in.
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(std::abs(z.y) < 0.9f ? Vec3::up : Vec3::right, z);
    x = glm::normalize(x);
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; a dot of 0.7071 is a half angle of
    // 45, so 90 degrees.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Matrix4 TrsMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    Matrix4 m;
    for (int axis = 0; axis < 3; ++axis) m[axis] = Vector4(r[axis] * scale[axis], 0);
    m[3] = Vector4(position, 1);
    return m;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // With a negative maxDelta only the zero test keeps d / len from dividing by zero.
    if (len <= maxDelta || len == 0) return target;
    return current + d / len * maxDelta;
}

Vector3 Normalized(Vector3 v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3::zero;
}

}  // namespace engine
