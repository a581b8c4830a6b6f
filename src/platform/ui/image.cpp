/*
 * Turns the image's fields into one quad per Draw call, converting canvas units to screen pixels
 * on the way.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Add("sprite", sprite).Add("cornerRadius", cornerRadius).Add("fillMethod", fillMethod);
    f.Add("fillAmount", fillAmount).Add("fillFromEnd", fillFromEnd);
}

void Image::Draw(Renderer& renderer, float alpha, Color tint) {
    const RectTransform* rect = Rect();
    if (!rect) return;
    // Only the vertical scale is used, so corners stay round under uneven scaling; a cornerRadius
    // of 20 at scale 0.5 becomes 10 pixels, and a mirrored object still gets a positive radius.
    const float pixelsPerUnit = std::abs(rect->transform().LossyScale().y);
    renderer.DrawQuad({.rect = rect->ScreenRect(),
                       .color = Shade(alpha, tint),
                       .sprite = sprite,
                       .cornerRadius = cornerRadius * pixelsPerUnit,
                       .fill = fillMethod,
                       .fillAmount = Clamp01(fillAmount),
                       .fillFromEnd = fillFromEnd,
                       .rotation = rect->ScreenRotation()});
}

}  // namespace engine
