#pragma once
// Reads the debug lines a frame asked for before the renderer uses them up: a component whose
// LateUpdate (after every Update) switches debug drawing on for the next frame and keeps a copy.

#include <algorithm>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/data/component_types.h"
#include "platform/render/debug_draw.h"

class DebugLinesProbe : public engine::Component {
    GW_COMPONENT(DebugLinesProbe, "TestDebugLinesProbe")

    std::vector<engine::DebugLine> lines;  ///< those of the last frame stepped

    void Awake() override { world().Get<engine::DebugDraw>().SetEnabled(true); }
    void LateUpdate() override { lines = world().Get<engine::DebugDraw>().Lines(); }

    /// The lines of `color`, in the order asked for.
    std::vector<engine::DebugLine> InColor(engine::Color color) const {
        std::vector<engine::DebugLine> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const engine::DebugLine& l) { return l.color == color; });
        return found;
    }
};
