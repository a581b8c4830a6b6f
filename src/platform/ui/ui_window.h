#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/input/method_binding.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_property.h"

namespace engine {

/// One way a window comes in or goes out: from (opening) or to (closing) `scale` times its own
/// scale and `alpha`, over `duration` seconds of game time.
struct WindowTransition {
    float duration = 0.25f;
    float scale = 0.85f;
    float alpha = 0;
    Ease ease = Ease::Smooth;

    void Describe(Fields& f) {
        f.Add("duration", duration).Add("scale", scale).Add("alpha", alpha).Add("ease", ease);
    }
};

/// A panel of the screen UI that opens and closes with its own transitions. The window's object
/// is the panel: opening makes it active (so its components' OnEnable runs at every opening,
/// also when it reopens while still closing) and the end of closing leaves it inactive. Its
/// on-state starts as the object's active flag; asking for the state it has does nothing.
/// `alpha` fades everything drawn below it.
class UiWindow : public Component {
    GW_COMPONENT(UiWindow, "UiWindow")

    WindowTransition openTransition{
        .duration = 0.3f, .scale = 0.85f, .alpha = 0, .ease = Ease::Back};
    WindowTransition closeTransition{
        .duration = 0.2f, .scale = 0.85f, .alpha = 0, .ease = Ease::Smooth};
    float alpha = 1;  // the transitions drive it
    /// Called as the window begins to open, so that a screen can put away what it replaces.
    std::vector<MethodBinding> onOpen;

    /// Registers "Open" and "Close" for buttons' bindings, callable while the panel is inactive.
    UiWindow();
    void Describe(Fields& f) override;

    /// True when open or opening.
    bool IsOn() const;
    /// Opens or closes the window; nothing happens when it already is (or is becoming) so.
    void SetOn(bool on);
    void Open() { SetOn(true); }
    void Close() { SetOn(false); }
    /// True while a transition runs.
    bool IsAnimating() const { return animating_; }
    /// True from `SetOn(false)` until the closing transition ends (or an opening replaces it).
    bool IsClosing() const { return closing_; }
    /// Increases at every opening of any window; the latest opened has the highest.
    std::uint64_t OpenStamp() const { return openStamp_; }

  private:
    void BeginOpening();
    void BeginClosing();
    void Settle(bool open);
    Vector3 RestScale();

    std::optional<Vector3> restScale_;
    std::uint64_t openStamp_ = 0;
    std::uint32_t transition_ = 0;  // counts transitions; a stale end step finds it changed
    bool closing_ = false;
    bool animating_ = false;
};

/// Whether `object` lies in a window that is closing (on its own object or above it): a window on
/// its way out takes no taps, so a second tap cannot press its buttons again.
bool InClosingWindow(const SceneObject& object);

}  // namespace engine

GW_ENUM_NAMES(engine::Ease, "Linear", "Smooth", "Accelerate", "Back", "Elastic", "Bounce");
