#pragma once

#include <vector>

#include "platform/core/core.h"
#include "platform/data/data.h"

/// Keeps bones at a constant visible size while the carrier is scaled unevenly: each bone gets
/// the inverse of the carrier's local scale, times `fitMod`.
class SmothBox : public engine::Component {
    GW_COMPONENT(SmothBox, "SmothBox")

    std::vector<engine::Ref<engine::SceneObject>> bones;
    float fitMod = 1;

    /// Sets every bone's local scale to `fitMod` divided by this object's local scale, per axis.
    void Fit();

    void Describe(engine::Fields& f) override;
};
