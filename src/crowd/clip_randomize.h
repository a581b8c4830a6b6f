#pragma once

#include <string>

#include "platform/anim/anim.h"

/// Placed on an animator state: each time the state is entered it writes a random integer in
/// [0, randomMax) into the Int parameter `ranomizeFieldName`, on which the machine picks a variant.
class ClipRandomize : public engine::StateHook {
    GW_STATE_HOOK(ClipRandomize, "ClipRandomize")

    std::string ranomizeFieldName;
    int randomMax = 0;

    void Describe(engine::Fields& f) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
};
