/*
 * Writes one start colour into each particle system listed in content, passing over empty
 * references.
 */
#include "props/effects_recolor.h"

#include "platform/fx/fx.h"

using namespace engine;

void EffectsRecolor::Recolor(engine::Color color) {
    for (const Ref<ParticleSystem>& system : particles) {
        if (system) system->startColor = color;
    }
}

void EffectsRecolor::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("particles", particles);
}
