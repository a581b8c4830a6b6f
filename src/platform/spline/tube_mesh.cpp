/*
 * Builds a tube by sweeping a circle along a spline. BuildTube samples the curve at equal
 * arc-length steps, FrameAt gives each sample two axes across the curve, AddRing places the
 * vertices and AddQuads joins neighbouring rings. Each ring's up passes to the next as a fallback.
 */
#include "platform/spline/tube_mesh.h"

#include <algorithm>
#include <numbers>

#include "platform/spline/spline.h"

namespace engine {
namespace {

struct RingFrame {
    Vector3 right;
    Vector3 up;
};

// The ring's axes across the curve: up as close to the curve's normal as it can be; where the
// normal runs along the curve, the previous ring's up carries over.
RingFrame FrameAt(const SplineSample& at, Vector3 previousUp) {
    Vector3 right = glm::cross(at.normal, at.direction);
    // For unit vectors this threshold means within about 0.0001 radians of parallel. The world's
    // right axis serves when the previous up runs along the curve as well, as on a first ring
    // heading straight up.
    if (glm::dot(right, right) < 1e-8f) right = glm::cross(previousUp, at.direction);
    if (glm::dot(right, right) < 1e-8f) right = glm::cross(Vec3::right, at.direction);
    right = glm::normalize(right);
    return {right, glm::cross(at.direction, right)};
}

void AddRing(TubeMesh& mesh, const SplineSample& at, const RingFrame& frame, float radius, float v, int sides) {
    // Runs one past the last side, so the seam has a second vertex with u = 1 and the texture does
    // not run backwards across the last quad.
    for (int j = 0; j <= sides; ++j) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(sides);
        const Vector3 out = frame.right * std::cos(angle) + frame.up * std::sin(angle);
        mesh.positions.push_back(at.position + out * radius);
        mesh.normals.push_back(out);
        mesh.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(sides), v);
    }
}

void AddQuads(TubeMesh& mesh, int rings, int sides) {
    const auto stride = static_cast<std::uint32_t>(sides + 1);
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            // With 8 sides the stride is 9: ring 1, side 2 gives a = 11, b = 12, c = 20, d = 21.
            const std::uint32_t a = r * stride + j, b = a + 1, c = a + stride, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
}

}  // namespace

void BuildTube(const Spline& spline, const TubeDef& def, TubeMesh& mesh) {
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.indices.clear();
    if (spline.PointCount() < 2) return;
    const int sides = std::max(3, def.sides);
    // Two rings at least also keep the division by rings - 1 below from being by zero.
    const int rings = std::max(2, def.rings);
    const float length = spline.CalculateLength();
    const bool shaped = !def.radiusCurve.Keys().empty();
    Vector3 up = Vec3::up;
    for (int r = 0; r < rings; ++r) {
        const float percent = static_cast<float>(r) / static_cast<float>(rings - 1);
        const SplineSample at = spline.Evaluate(percent);
        const RingFrame frame = FrameAt(at, up);
        const float radius = def.radius * at.size * (shaped ? def.radiusCurve.Evaluate(percent) : 1.0f);
        AddRing(mesh, at, frame, radius, percent * length, sides);
        up = frame.up;
    }
    AddQuads(mesh, rings, sides);
}

}  // namespace engine
