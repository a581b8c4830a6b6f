/*
 * Keeps the on/off state and the two objects that show it in step; clicks and code both change it
 * through SetIsOn.
 */
#include "platform/ui/toggle.h"

#include "platform/core/scene_object.h"

namespace engine {

void Toggle::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Add("isOn", isOn_).Add("onGraphic", onGraphic).Add("offGraphic", offGraphic);
    f.Add("onValueChanged", onValueChanged)
        .Add("onTurnedOn", onTurnedOn)
        .Add("onTurnedOff", onTurnedOff);
}

void Toggle::Awake() {
    // Matches the objects to the starting state without notifying anyone.
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before any notification, so a listener that reads IsOn sees the new state.
    isOn_ = on;
    ShowState();
    CallAll(onValueChanged, on);
    CallAll(on ? onTurnedOn : onTurnedOff);
    OnValueChanged.Invoke(on);
    (on ? OnTurnedOn : OnTurnedOff).Invoke();
}

void Toggle::OnClick() {
    SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (SceneObject* on = onGraphic.Get()) on->SetActive(isOn_);
    if (SceneObject* off = offGraphic.Get()) off->SetActive(!isOn_);
}

}  // namespace engine
