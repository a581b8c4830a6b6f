#pragma once

#include "platform/core/tick_list.h"
#include "platform/core/world.h"

namespace engine {

class ParticleSystem;

/// The world's particle systems: each enabled one is simulated once per frame at
/// Phase::Followers, after the objects that carry emitters have moved, in the order enabled.
class ParticleSimulation : public Service {
  public:
    explicit ParticleSimulation(World& world);

    /// Starts simulating `system` (its OnEnable calls this).
    void Add(ParticleSystem& system);
    /// Stops simulating `system` (its OnDisable calls this); safe during a step.
    void Remove(ParticleSystem& system);
    /// Simulates every system by `seconds` of game time.
    void Step(float seconds);
    /// Systems being simulated.
    int Count() const;

  private:
    TickList<ParticleSystem> systems_;
};

}  // namespace engine
