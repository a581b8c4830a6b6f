/*
 * Breaks boxes and spheres down into segments and queues them through Line, the one place that
 * stores a request. The queue keeps growing while drawing is on, so it has to be cleared between
 * frames.
 */
#include "platform/render/debug_draw.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kCircleSegments = 24;

}  // namespace

void DebugDraw::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) Clear();
}

void DebugDraw::Line(Vector3 from, Vector3 to, Color color) {
    if (enabled_) lines_.push_back({from, to, color});
}

void DebugDraw::Box(Vector3 center, Vector3 half, Quaternion rotation, Color color) {
    if (!enabled_) return;
    // Corner i takes the sign of bit 0, 1 and 2 for x, y and z; an edge joins corners one bit apart.
    const auto corner = [&](int i) {
        const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        return center + rotation * (sign * half);
    };
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Going only from a clear bit to a set one yields each edge once: corner 0 joins 1, 2
            // and 4, while corner 7 starts none.
            if (!(i & bit)) Line(corner(i), corner(i | bit), color);
        }
    }
}

void DebugDraw::Sphere(Vector3 center, float radius, Color color) {
    if (!enabled_) return;
    const Vector3 axes[3][2] = {{Vec3::right, Vec3::up}, {Vec3::up, Vec3::forward}, {Vec3::forward, Vec3::right}};
    for (const auto& plane : axes) {
        const auto point = [&](int step) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / kCircleSegments;
            return center + radius * (std::cos(a) * plane[0] + std::sin(a) * plane[1]);
        };
        // The last segment ends at point 24, a full turn, which closes the circle.
        for (int step = 0; step < kCircleSegments; ++step) Line(point(step), point(step + 1), color);
    }
}

}  // namespace engine
