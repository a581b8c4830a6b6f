#include "platform/fx/particle_simulation.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/fx/particle_system.h"

namespace engine {

ParticleSimulation::ParticleSimulation(World& world) {
    world.AddHook(Phase::Followers, [this] { Step(Time::DeltaTime()); });
}

void ParticleSimulation::Add(ParticleSystem& system) {
    systems_.emplace_back(&system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    for (Ref<ParticleSystem>& s : systems_) {
        if (s.Is(&system)) s = nullptr;
    }
}

void ParticleSimulation::Step(float seconds) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (ParticleSystem* s = systems_[i].Get()) s->Simulate(seconds);
    }
    std::erase_if(systems_, [](const Ref<ParticleSystem>& s) { return !s; });
}

int ParticleSimulation::Count() const {
    return static_cast<int>(std::count_if(systems_.begin(), systems_.end(),
                                          [](const Ref<ParticleSystem>& s) { return bool(s); }));
}

}  // namespace engine
