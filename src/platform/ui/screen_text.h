#pragma once

#include <string>

#include "platform/render/ui_draw.h"
#include "platform/tween/tween_property.h"
#include "platform/ui/graphic.h"

namespace engine {

/// A text in its rectangle. '\n' breaks a line; letters between "<wave>" and "</wave>" wave.
/// The renderer rasterises glyphs for the size on screen, so the text is crisp at any scale.
class ScreenText : public Graphic {
    GW_COMPONENT(ScreenText, "ScreenText")

    ScreenText() { raycastTarget = false; }

    std::string text;
    float fontSize = 64;  // canvas units from one line to the next
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    float outline = 0;  // canvas units, 0 for none
    Color outlineColor = Color::Black();

    void Describe(Fields& f) override;
    void Draw(Renderer& renderer, float alpha, Color tint) override;
};

}  // namespace engine

GW_TWEEN_FIELD(ColorProperty, engine::ScreenText, color);
