#pragma once
// Text in the scene, laid in its transform's XY plane and read by a viewer looking along the
// transform's forward. '\n' breaks a line; letters between "<wave>" and "</wave>" bob.

#include <string>

#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/render/ui_draw.h"

namespace engine {

class WorldText : public Component {
    GW_COMPONENT(WorldText, "WorldText")

    std::string text;
    float size = 1;                  // world units from one line to the next
    Color color = Color::White();    // sRGB, alpha blends
    TextAlign align = TextAlign::Center;
    float outline = 0;               // share of `size`, 0 for none
    Color outlineColor = Color::Black();

    void Describe(Fields& f) override;
    /// Makes sure the world has a Renderer to draw this.
    void Awake() override;
};

}  // namespace engine
