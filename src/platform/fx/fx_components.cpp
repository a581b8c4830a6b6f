/*
 * Puts the effect components into the type registry, which must happen before content naming them
 * loads.
 */
#include "platform/fx/fx.h"

#include "platform/data/data.h"

namespace engine {

void RegisterEffectComponents() {
    ComponentTypes::Register<AutoRotator>();
    ComponentTypes::Register<FeedbackPlayer>();
    ComponentTypes::Register<ParticleSystem>();
}

}  // namespace engine
