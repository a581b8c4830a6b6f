#pragma once
// Animation: the Animator component plays an editor-set state machine (named parameters,
// transitions on their values, state hooks) on a model's parts, posing them procedurally and
// cross-fading between states. It stands on the engine core and the content files; the world's
// AnimatorSystem ticks it. Hooks belong to their animator and die with it; parts are held by
// handle, so a part destroyed under a playing animator is simply no longer posed.

#include "platform/anim/animator.h"
#include "platform/anim/animator_system.h"
#include "platform/anim/pose.h"
#include "platform/anim/state_hook.h"
#include "platform/anim/state_machine.h"

namespace engine {
/// Makes the animator loadable from content files.
void RegisterAnimationComponents();
}  // namespace engine
