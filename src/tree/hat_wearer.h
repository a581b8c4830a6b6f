#pragma once
// Puts the hat the player wears on the tree: a clone of the hat's model as a child of this
// object (a mount on the head, so the hat follows the head's squash and turns), changed
// whenever the player puts on another hat. Without a wardrobe in the scene it shows nothing.

#include "platform/data/data.h"

namespace AppData {
class Wardrobe;
}

class HatWearer : public engine::Component {
    GW_COMPONENT(HatWearer, "HatWearer")

    void Start() override;
    /// Shows hat `index` of the wardrobe (-1: none).
    void Wear(int index);
    /// The clone of the hat shown, or null.
    engine::SceneObject* Shown() const { return shown_.Get(); }

  private:
    engine::Ref<AppData::Wardrobe> wardrobe_;
    engine::Ref<engine::SceneObject> shown_;
};
