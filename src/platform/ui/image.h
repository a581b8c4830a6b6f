#pragma once

#include "platform/render/ui_draw.h"
#include "platform/tween/tween_property.h"
#include "platform/ui/graphic.h"

namespace engine {

/// A procedural sprite (or a plain rectangle) filling its rectangle, optionally filled only in
/// part (bars, radial timers).
class Image : public Graphic {
    GW_COMPONENT(Image, "Image")

    SpriteShape sprite = SpriteShape::None;
    float cornerRadius = 0;  // canvas units: RoundedRect corners, JoystickRing thickness
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // share shown, 0..1
    bool fillFromEnd = false;

    void Describe(Fields& f) override;
    void Draw(Renderer& renderer, float alpha, Color tint) override;
};

}  // namespace engine

GW_TWEEN_FIELD(ColorProperty, engine::Image, color);
