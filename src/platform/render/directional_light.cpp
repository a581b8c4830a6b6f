/*
 * Lists the light's settings as named fields after the base component's own, and on waking asks
 * its world for the Renderer that draws it.
 */
#include "platform/render/directional_light.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void DirectionalLight::Awake() { world().Get<Renderer>(); }

void DirectionalLight::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("color", color).Add("intensity", intensity).Add("shadowStrength", shadowStrength);
    f.Add("ambientSky", ambientSky).Add("ambientGround", ambientGround).Add("shadowDistance", shadowDistance);
}

}  // namespace engine
