/*
 * Ticks the enabled animators once per frame from a world hook, using that frame's delta time.
 */
#include "platform/anim/animator_system.h"

#include "platform/anim/animator.h"
#include "platform/core/world.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) {
    // The hook captures this system and the world by address, so both must outlive its last call.
    world.AddHook(Phase::Followers, [this, &world] { Step(world.time().DeltaTime()); });
}

void AnimatorSystem::Add(Animator& animator) { animators_.Add(animator); }

void AnimatorSystem::Remove(Animator& animator) { animators_.Remove(animator); }

void AnimatorSystem::Step(float seconds) {
    animators_.Tick([seconds](Animator& animator) { animator.Tick(seconds); });
}

int AnimatorSystem::Count() const { return animators_.Count(); }

}  // namespace engine
