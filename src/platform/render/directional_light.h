#pragma once
// The scene's sun: light along its transform's forward, a hemisphere ambient (sky colour from
// above, ground colour from below) and a soft shadow map around the main camera's view. The
// first enabled one counts; without one a bright default light is used.

#include "platform/core/component.h"
#include "platform/data/component_types.h"

namespace engine {

class DirectionalLight : public Component {
    GW_COMPONENT(DirectionalLight, "DirectionalLight")

    Color color = Color::Hex(0xfff4e0);
    float intensity = 1;                         // multiplies color
    float shadowStrength = 0.7f;                 // 0: no shadows, 1: shadows take all direct light
    Color ambientSky = Color::Hex(0xbfd9f2);     // ambient from straight above (sRGB)
    Color ambientGround = Color::Hex(0x8a7f73);  // ambient from straight below (sRGB)
    float shadowDistance = 45;                   // world units of view covered by the shadow map

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;
};

}  // namespace engine
