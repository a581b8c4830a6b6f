#pragma once
// Camera-facing billboards for a particle list that a particle system fills each frame. The
// renderer only reads `particles`; their simulation belongs to whoever fills them.

#include <vector>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/render/ui_draw.h"

namespace engine {

struct Particle {
    Vector3 position;              // world space, or local with worldSpace off
    float size = 0.2f;             // world units across
    Color color = Color::White();  // sRGB, alpha blends
    float rotation = 0;            // degrees about the view axis
};

class ParticleRenderer : public Component {
    GW_COMPONENT(ParticleRenderer, "ParticleRenderer")

    SpriteShape shape = SpriteShape::SoftCircle;
    bool additive = false;    // adds light instead of blending (sparks, glows)
    bool worldSpace = true;   // false: positions are local to the object's transform

    std::vector<Particle> particles;  // filled at run time, not an editor-set field

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;
};

}  // namespace engine
