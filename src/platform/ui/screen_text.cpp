/*
 * Queues a text with its sizes converted from canvas units to screen pixels, and skips texts that
 * would show nothing.
 */
#include "platform/ui/screen_text.h"

#include <cmath>

#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void ScreenText::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Add("text", text).Add("fontSize", fontSize).Add("align", align);
    f.Add("verticalAlign", verticalAlign).Add("outline", outline).Add("outlineColor", outlineColor);
}

void ScreenText::Draw(Renderer& renderer, float alpha, Color tint) {
    const RectTransform* rect = Rect();
    if (!rect || text.empty()) return;
    const float pixelsPerUnit = std::abs(rect->transform().LossyScale().y);
    // Scaled almost to nothing, as in a window transition, the text would have no usable glyph
    // size.
    if (pixelsPerUnit < 1e-4f) return;
    Color outlineShade = outlineColor;
    // The outline fades with the text but ignores the tint's colour, so pressing darkens the
    // letters alone.
    outlineShade.a *= alpha * tint.a;
    renderer.DrawText({.text = text,
                       .rect = rect->ScreenRect(),
                       .size = fontSize * pixelsPerUnit,
                       .color = Shade(alpha, tint),
                       .align = align,
                       .verticalAlign = verticalAlign,
                       .outline = outline * pixelsPerUnit,
                       .outlineColor = outlineShade});
}

}  // namespace engine
