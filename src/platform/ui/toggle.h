#pragma once

#include <vector>

#include "platform/core/callback.h"
#include "platform/input/method_binding.h"
#include "platform/ui/selectable.h"

namespace engine {

/// An on/off switch. A click flips it; setting it to the state it has does nothing at all.
/// A change shows `onGraphic` or `offGraphic`, then calls the `onValueChanged` bindings (with
/// the new state), the `onTurnedOn` or `onTurnedOff` bindings (no argument), and the matching
/// code callbacks in the same order.
class Toggle : public Selectable {
    GW_COMPONENT(Toggle, "Toggle")

    Ref<SceneObject> onGraphic;   // active while on
    Ref<SceneObject> offGraphic;  // active while off
    std::vector<MethodBinding> onValueChanged;
    std::vector<MethodBinding> onTurnedOn;
    std::vector<MethodBinding> onTurnedOff;
    Callback<bool> OnValueChanged;
    Callback<> OnTurnedOn;
    Callback<> OnTurnedOff;

    void Describe(Fields& f) override;
    void Awake() override;

    bool IsOn() const { return isOn_; }
    /// Switches to `on`; raises the notifications only when that is a change.
    void SetIsOn(bool on);

  protected:
    void OnClick() override;

  private:
    void ShowState();

    bool isOn_ = false;
};

}  // namespace engine
