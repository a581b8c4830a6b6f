/*
 * Mirrors the wardrobe's worn hat: Start subscribes to changes and calls Wear once for the hat
 * already on; Wear destroys the old clone before making another.
 */
#include "tree/hat_wearer.h"

#include "foundation/wardrobe.h"
#include "platform/core/core.h"

void HatWearer::Start() {
    wardrobe_ = world().FindFirst<AppData::Wardrobe>();
    if (!wardrobe_) return;
    wardrobe_->OnWornChange.Add(this, &HatWearer::Wear);
    Wear(wardrobe_->Worn());
}

void HatWearer::Wear(int index) {
    if (shown_) world().Destroy(*shown_);
    shown_ = {};
    const engine::Template* model = wardrobe_ ? wardrobe_->Model(index) : nullptr;
    if (model) shown_ = &engine::Instantiate(world(), *model, {.parent = &gameObject()});
}
