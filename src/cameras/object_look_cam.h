#pragma once

#include "platform/core/core.h"
#include "platform/data/data.h"

namespace engine {
class Camera;
}  // namespace engine

/// Slowly turns its object so that its forward axis points away from the main camera: a flat
/// label or picture on it shows its front to the viewer.
class ObjectLookCam : public engine::Component {
    GW_COMPONENT(ObjectLookCam, "ObjectLookCam")

    float smothRotate = 8;  ///< share of the remaining turn done per second, before clamping

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Camera> _cam;
};
