/*
 * Registers the crowd's types in two separate registries, one for state hooks and one for
 * components.
 */
#include "crowd/crowd_components.h"

#include "crowd/clip_randomize.h"
#include "crowd/npc_animator_controler.h"
#include "crowd/npc_mover.h"
#include "platform/data/data.h"

void RegisterCrowdComponents() {
    engine::StateHookTypes::Register<ClipRandomize>();
    engine::ComponentTypes::Register<NPCAnimatorControler>();
    engine::ComponentTypes::Register<NPCMover>();
}
