#pragma once
// Effects: particle systems (emission, shapes including the tornado and the suction stream,
// colour and size over life) that fill the render module's ParticleRenderer, feedback players
// that play a prepared set of effects (scale punch, particle burst, one-shot sound), and the
// auto-rotator. Stands on the engine core, content files, render data and audio. Every
// reference is a handle: an effect whose target has died is skipped, never followed.

#include "platform/fx/auto_rotator.h"
#include "platform/fx/feedback_player.h"
#include "platform/fx/particle_simulation.h"
#include "platform/fx/particle_system.h"

namespace engine {
/// Makes particle systems, feedback players and rotators loadable from content files.
void RegisterEffectComponents();
}  // namespace engine
