#pragma once
// World poses of scene objects as the physics world reads and writes them once per step. The
// transform answers each query by walking up the parents; here the parent's frame is kept
// between consecutive objects, because siblings (the props of a room) come one after another.
// Internal to the physics module; a cached frame is valid only until the scene changes.

#include <glm/mat3x3.hpp>

#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace engine {

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};  // lossy world scale
    bool operator==(const Pose&) const = default;
};

class WorldPoses {
public:
    /// The world pose of `object`.
    Pose Of(const SceneObject& object);
    /// Gives `object` this world position and rotation; returns its pose as read back.
    Pose Place(SceneObject& object, Vector3 position, Quaternion rotation);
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
    };
    static Frame FrameOf(const SceneObject& object);
    const Frame& ParentFrame(const SceneObject& object);
    void Forget(const SceneObject& moved);

    const SceneObject* parent_ = nullptr;
    Frame frame_;
};

}  // namespace engine
