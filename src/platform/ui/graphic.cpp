/*
 * Holds what drawable UI components share: their loaded fields, the lookup of the rectangle they
 * draw in, and the mixing of their colour with fade and tint.
 */
#include "platform/ui/graphic.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Graphic::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("color", color).Add("raycastTarget", raycastTarget);
}

RectTransform* Graphic::Rect() {
    RectTransform* rect = GetComponent<RectTransform>();
    // The flag latches, so a graphic drawn every frame logs this once.
    if (!rect && !warned_) {
        warned_ = true;
        Log::Warning("UI: " + std::string(TypeName()) + " on '" + gameObject().Path() +
                     "' has no RectTransform and is not drawn");
    }
    return rect;
}

Color Graphic::Shade(float alpha, Color tint) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

}  // namespace engine
