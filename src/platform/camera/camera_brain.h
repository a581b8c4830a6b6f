#pragma once

#include <optional>

#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/data/component_types.h"

namespace engine {

/// Shows the live virtual camera through the main camera: the enabled VirtualCamera of highest
/// priority on an active object (the latest enabled among equals). When that changes it blends
/// position, rotation and field of view from what it showed to the new camera with a smooth
/// ease over `defaultBlendDuration`; towards a camera with a look-at target the view keeps
/// turned to that target as it moves, so the target stays in frame all through the blend.
/// A change during a blend starts a new blend from where the view is.
class CameraBrain : public Component {
    GW_COMPONENT(CameraBrain, "CameraBrain")

    float defaultBlendDuration = 2;  // seconds of game time; 0 cuts

    void Describe(Fields& f) override;
    void LateUpdate() override;

    /// The brain on the main camera of the running world, or null.
    static CameraBrain* Main();
    /// The camera shown (or blended to), or null before the first frame with one.
    VirtualCamera* LiveCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    /// What the brain showed last frame.
    const CameraPose& Output() const { return output_; }

  private:
    VirtualCamera* ChooseLive() const;
    void Switch(VirtualCamera* next);
    CameraPose Blend(const CameraPose& to) const;
    /// How `pose` is turned away from looking straight at `lookPoint`; none when it stands on it.
    static std::optional<Quaternion> TurnFromLookPoint(const CameraPose& pose, Vector3 lookPoint);
    static Quaternion TurnFromLookPoint(const CameraPose& pose);
    void Show(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose from_;
    std::optional<Quaternion> fromTurn_;  // the old view's turn from the new camera's look point
    CameraPose output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    float elapsed_ = 0;
    float duration_ = 0;  // of the blend running, fixed when it began
};

}  // namespace engine
