#pragma once
// Reports, once per frame while enabled and while fingers touch, how far the fingers moved on
// the screen since the previous frame (their average, y down), in the units set on it times its
// factor. On a desktop the arrow keys (and A/D sideways) drag as a finger would, at keyDragSpeed
// pixels per second.

#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/input/method_binding.h"

namespace engine {

enum class DragUnits { Pixels, ScaledPixels, ScreenShare };

class FingerDragUpdater : public Component {
    GW_COMPONENT(FingerDragUpdater, "FingerDragUpdater")

    /// Pixels: screen pixels. ScaledPixels: pixels of the 1080x1920 reference screen that the
    /// UI canvas scales from (screen pixels / min(w / 1080, h / 1920)).
    /// ScreenShare: x as a share of the screen's width, y of its height.
    DragUnits units = DragUnits::ScaledPixels;
    float factor = 1;
    float keyDragSpeed = 600;  // screen pixels per second while a drag key is held
    /// Methods taking a Vector2, each called with the report.
    std::vector<MethodBinding> onDrag;
    /// Code's listeners, called with the report after the bindings.
    Callback<Vector2> OnDrag;

    void Describe(Fields& f) override;
    void Update() override;

    /// The screen movement `pixels` in this updater's units times its factor.
    Vector2 Convert(Vector2 pixels) const;

  private:
    /// Pixels the fingers and drag keys moved this frame; false when nothing touches.
    bool FrameMovement(Vector2& pixels) const;
};

}  // namespace engine

GW_ENUM_NAMES(engine::DragUnits, "Pixels", "ScaledPixels", "ScreenShare");
