#pragma once

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/math/math.h"
#include "platform/ui/graphic.h"

namespace engine {

/// Something a finger or the mouse can press and click: the press starts on it and the click
/// comes when that finger lifts over it. While pressed, its target graphic is tinted.
class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on the same object
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Invoked after each click has done its own work (a button's bindings, a toggle's flip).
    Callback<> OnClicked;

    void Describe(Fields& f) override;

    /// Runs the click when active, enabled and interactable; false otherwise.
    bool Click();
    /// The graphic tinted while pressed, or null.
    Graphic* Target() const;
    bool IsPressed() const { return pressed_; }

  protected:
    virtual void OnClick() = 0;

  private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace engine
