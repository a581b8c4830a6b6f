#pragma once

#include <vector>

#include "platform/input/method_binding.h"
#include "platform/ui/selectable.h"

namespace engine {

/// A button: each click calls the bound methods (no argument), then `OnClicked`'s listeners.
class Button : public Selectable {
    GW_COMPONENT(Button, "Button")

    std::vector<MethodBinding> onClick;

    void Describe(Fields& f) override;

  protected:
    void OnClick() override;
};

}  // namespace engine
