#pragma once
// World poses of scene objects as the physics world reads and writes them once per step. The
// transform answers each query by walking up the parents; here the frame of the last parent seen
// is kept, because siblings (the props of a room) come one after another, and an object's
// placement (its local values and a key of its parent's frame) tells cheaply whether it moved.
// Internal to the physics module (hence physics::detail: no other module can define the same
// names); the kept frame is valid only until game code runs again.

#include <cstdint>

#include <glm/mat3x3.hpp>

#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace engine::physics::detail {

struct WorldPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};  // lossy world scale
};

/// What an object's world pose is made of; equal placements give equal poses.
struct Placement {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::uint64_t parentFrame = 0;  // 0 at the root
    bool operator==(const Placement&) const = default;
};

class WorldPoses {
public:
    Placement PlacementOf(const SceneObject& object) {
        const Transform& t = object.transform;
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale(), ParentKey(object)};
    }
    /// Whether `object` still has `placement` (the check that runs for every body every step).
    bool Has(const SceneObject& object, const Placement& placement) {
        const Transform& t = object.transform;
        return t.LocalPosition() == placement.position && t.LocalRotation() == placement.rotation &&
               t.LocalScale() == placement.scale && ParentKey(object) == placement.parentFrame;
    }
    /// The world pose of `object`.
    WorldPose Of(const SceneObject& object);
    /// Moves `object` to a world position, keeping its rotation.
    void SetPosition(SceneObject& object, Vector3 position);
    /// Turns `object` to a world rotation, keeping its position.
    void SetRotation(SceneObject& object, Quaternion rotation);
    /// Forgets the kept frame; call whenever game code may have moved objects since.
    void Clear() { parent_ = nullptr; }

private:
    // An object's local-to-world mapping.
    struct Frame {
        glm::mat3 linear{1};
        glm::mat3 inverse{1};
        bool invertible = true;
        Vector3 origin{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        std::uint64_t key = 0;
    };
    static Frame FrameOf(const SceneObject& object);
    std::uint64_t ParentKey(const SceneObject& object) {
        if (!object.Parent()) return 0;
        return object.Parent() == parent_ ? frame_.key : ParentFrame(object).key;
    }
    const Frame& ParentFrame(const SceneObject& object);
    void Forget(const SceneObject& moved);

    const SceneObject* parent_ = nullptr;
    Frame frame_;
};

}  // namespace engine::physics::detail
