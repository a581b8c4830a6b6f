#pragma once

#include "platform/core/component.h"
#include "platform/data/component_types.h"

namespace engine {

/// Spins its object about its own axes at `spinSpeed` every frame, in game time.
class AutoRotator : public Component {
    GW_COMPONENT(AutoRotator, "AutoRotator")

    Vector3 spinSpeed{0, 90, 0};  ///< degrees per second about local x, y and z

    void Describe(Fields& f) override;
    void Update() override;
};

}  // namespace engine
