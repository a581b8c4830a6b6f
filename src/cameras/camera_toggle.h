#pragma once
// Switching between the virtual cameras of a room. Every CameraToggle registers in one shared
// list from its creation to its destruction; activating one makes its virtual camera the only
// live one (priority 1, on) and switches every other registered one off (priority 0). The brain
// on the main camera blends with its default blend, which a switch with a blend time resets.

#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/core.h"
#include "platform/data/data.h"

/// The switch beside each virtual camera.
class CameraToggle : public engine::Component {
    GW_COMPONENT(CameraToggle, "CameraToggle")

    /// Every toggle created and not yet destroyed, in order of creation.
    static inline std::vector<engine::Ref<CameraToggle>> camList;
    /// The toggle activated last; may be a destroyed one until the next switch.
    static inline engine::Ref<CameraToggle> currentCam;
    /// The brain on the main camera, found when a toggle is created.
    static inline engine::Ref<engine::CameraBrain> brain;

    engine::Ref<engine::VirtualCamera> cam;  ///< the virtual camera on the same object
    engine::Callback<> OnUpdate;             ///< every frame while this toggle's object is active
    engine::Callback<> OnActivate;  ///< when a static ActivateCam makes this toggle current

    /// Sets the brain's default blend to `blendTime` seconds (kept for later switches), then
    /// makes `cam` the live camera.
    static void ActivateCam(CameraToggle& cam, float blendTime);
    /// Makes `cam` the live camera, blending with the brain's default blend.
    static void ActivateCam(CameraToggle& cam);
    /// Shows only this toggle's object among the registered ones; priorities stay as they are.
    void ActivateCam();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

  private:
    void SetLive(bool live);
};
