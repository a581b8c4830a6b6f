#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"

namespace engine {

/// Where a camera stands and looks, and how wide it sees.
struct CameraPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 50;  // vertical, degrees
    std::optional<Vector3> lookPoint;  // the world point it is aimed at, when it has a look-at target
};

/// The axes a follow offset is measured in.
enum class FollowSpace {
    World,      // world axes: the camera keeps its bearing whatever the target does
    TargetYaw,  // the target's heading about world up: the camera swings round behind it
    Target,     // the target's full rotation
};

/// The body that keeps a camera at an offset from its follow target.
struct FollowOffsetBody {
    Vector3 followOffset{0, 5, -10};  // world units, in `space`
    FollowSpace space = FollowSpace::World;
    float damping = 0;  // seconds for the camera to close about two thirds of a gap; 0 is rigid

    void Describe(Fields& f) {
        f.Add("followOffset", followOffset).Add("space", space).Add("damping", damping);
    }
};

/// A camera that may be shown: the brain shows the enabled one of highest priority. Its own
/// transform carries its pose.
class VirtualCamera : public Component {
    GW_COMPONENT(VirtualCamera, "VirtualCamera")

    int priority = 10;
    Ref<SceneObject> follow;  // empty: the camera stays where its transform is
    Ref<SceneObject> lookAt;  // empty: the camera keeps its transform's rotation
    FollowOffsetBody body;
    float fieldOfView = 50;  // vertical, degrees
    /// Added to the look-at target's position, in the target's heading axes (x right, z ahead),
    /// to aim at a point of a long target other than its origin.
    Vector3 lookAtOffset{0, 0, 0};
    /// Where the look-at target shows: a share of half the frame's height above the centre
    /// (negative: below), so that a screen's UI can keep the other part of the frame.
    float aimScreenY = 0;

    void Describe(Fields& f) override;
    void OnEnable() override;

    /// Moves the transform to the follow target plus offset and turns it to the look-at target;
    /// `deltaTime` in seconds drives the damping.
    void UpdatePose(float deltaTime);
    /// The pose of the transform.
    CameraPose Pose() const;
    /// Increases each time a virtual camera is enabled; among equal priorities the latest wins.
    std::uint64_t EnableStamp() const { return enableStamp_; }

  private:
    Vector3 FollowPoint(const SceneObject& target) const;
    Quaternion AimAt(Vector3 towards) const;
    Vector3 LookPoint(const SceneObject& target) const;

    std::uint64_t enableStamp_ = 0;
    bool snap_ = true;  // the first pose after enabling skips the damping
};

}  // namespace engine

GW_ENUM_NAMES(engine::FollowSpace, "World", "TargetYaw", "Target");
