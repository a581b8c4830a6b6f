#pragma once

#include <vector>

#include "platform/core/callback.h"
#include "platform/input/method_binding.h"
#include "platform/ui/selectable.h"

namespace engine {

/// A button: each click calls the bound methods (no argument), then `OnClick`'s listeners.
class Button : public Selectable {
    GW_COMPONENT(Button, "Button")

    std::vector<MethodBinding> onClick;
    Callback<> OnClicked;

    void Describe(Fields& f) override;

  protected:
    void OnClick() override;
};

}  // namespace engine
