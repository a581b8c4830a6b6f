/*
 * Publishes the billboard settings as fields and requests the world's Renderer on waking;
 * `particles` is not published.
 */
#include "platform/render/particle_renderer.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void ParticleRenderer::Awake() { world().Get<Renderer>(); }

void ParticleRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("shape", shape).Add("additive", additive).Add("worldSpace", worldSpace);
}

}  // namespace engine
