/*
 * Describes WorldText's fields by name for the data layer and, on waking, fetches the Renderer so
 * that the service exists.
 */
#include "platform/render/world_text.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void WorldText::Awake() { world().Get<Renderer>(); }

void WorldText::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("text", text).Add("size", size).Add("color", color).Add("align", align);
    f.Add("outline", outline).Add("outlineColor", outlineColor);
}

}  // namespace engine
