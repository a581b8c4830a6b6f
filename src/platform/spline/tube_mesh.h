#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/animation_curve.h"
#include "platform/math/math.h"

namespace engine {

class Spline;

/// Vertex and index data of a tube, for the renderer. Rings of `sides + 1` vertices (the seam
/// vertex repeats with u = 1) run from percent 0 to 1; each triangle (a, b, c) faces out of the
/// tube: cross(b − a, c − a) points away from the curve. The ends are open.
struct TubeMesh {
    std::vector<Vector3> positions;  ///< world space
    std::vector<Vector3> normals;    ///< unit, away from the curve
    std::vector<Vector2> uvs;        ///< u around the tube (0 to 1), v along it in world units
    std::vector<std::uint32_t> indices;
};

/// The shape of a tube around a spline.
struct TubeDef {
    float radius = 1;            ///< world units, times each point's size
    AnimationCurve radiusCurve;  ///< radius factor by percent; a curve without keys means 1
    int sides = 8;               ///< vertices around each ring (at least 3)
    int rings = 32;              ///< rings from end to end at equal arc-length steps (at least 2)
};

/// Fills `mesh` with a tube along `spline`; reuses the mesh's storage, so rebuilding a tube of the
/// same shape every frame allocates nothing. A spline of fewer than two points gives an empty mesh.
void BuildTube(const Spline& spline, const TubeDef& def, TubeMesh& mesh);

}  // namespace engine
