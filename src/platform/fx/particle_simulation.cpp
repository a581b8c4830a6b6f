/*
 * Keeps the list of enabled particle systems and steps them from a hook on the world's Followers
 * phase. The hook captures this object, so the service has to live as long as the world can run
 * that phase.
 */
#include "platform/fx/particle_simulation.h"

#include "platform/core/world.h"
#include "platform/fx/particle_system.h"

namespace engine {

ParticleSimulation::ParticleSimulation(World& world) {
    world.AddHook(Phase::Followers, [this, &world] { Step(world.time().DeltaTime()); });
}

void ParticleSimulation::Add(ParticleSystem& system) { systems_.Add(system); }

void ParticleSimulation::Remove(ParticleSystem& system) { systems_.Remove(system); }

void ParticleSimulation::Step(float seconds) {
    systems_.Tick([seconds](ParticleSystem& system) { system.Simulate(seconds); });
}

int ParticleSimulation::Count() const { return systems_.Count(); }

}  // namespace engine
