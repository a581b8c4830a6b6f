#pragma once
// Debug drawing: lines, boxes and spheres that code asks for during a frame and that the
// renderer draws over that frame's scene (no depth test, one batched pass of lines), then
// forgets. Off until a debug tool switches it on (the F3 overlay does, while open); while off
// every request is dropped, and callers test Enabled() first so that a closed overlay costs
// them nothing.

#include <vector>

#include "platform/core/world.h"
#include "platform/math/math.h"

namespace engine {

struct DebugLine {
    Vector3 from, to;
    Color color;
};

class DebugDraw : public Service {
public:
    explicit DebugDraw(World&) {}

    /// Switches drawing on or off; switching it off drops what this frame asked for.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    /// A segment in world units.
    void Line(Vector3 from, Vector3 to, Color color);
    /// The 12 edges of a box of half extents `half` about `center`, turned by `rotation`.
    void Box(Vector3 center, Vector3 half, Quaternion rotation, Color color);
    /// A wire sphere: three great circles, one per world axis plane.
    void Sphere(Vector3 center, float radius, Color color);

    /// What this frame asked for, in request order.
    const std::vector<DebugLine>& Lines() const { return lines_; }
    /// Forgets this frame's requests (the renderer calls it after each frame).
    void Clear() { lines_.clear(); }

private:
    std::vector<DebugLine> lines_;
    bool enabled_ = false;
};

}  // namespace engine
