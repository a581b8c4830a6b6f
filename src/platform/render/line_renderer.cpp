/*
 * Exposes the ribbon's settings as named fields and, on waking, requests the world's Renderer,
 * discarding the returned value.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void LineRenderer::Awake() { world().Get<Renderer>(); }

void LineRenderer::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("positions", positions).Add("width", width).Add("color", color).Add("useWorldSpace", useWorldSpace);
}

}  // namespace engine
