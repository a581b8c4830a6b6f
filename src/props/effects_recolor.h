#pragma once

#include <vector>

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

namespace engine {
class ParticleSystem;
}

/// Gives a group of particle systems one start colour.
class EffectsRecolor : public engine::Component {
    GW_COMPONENT(EffectsRecolor, "EffectsRecolor")

    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    /// Sets the start colour of every system in `particles`, in order; live particles keep theirs.
    void Recolor(engine::Color color);

    void Describe(engine::Fields& f) override;
};
