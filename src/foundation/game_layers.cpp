#include "foundation/game_layers.h"

#include "platform/data/data.h"

namespace {
[[maybe_unused]] const bool layersNamed = [] {
    engine::Layers::SetName(GameLayers::Ground, "Ground");
    engine::Layers::SetName(GameLayers::Props, "Props");
    engine::Layers::SetName(GameLayers::NPC, "NPC");
    engine::Layers::SetName(GameLayers::Furniture, "Furniture");
    engine::Layers::SetName(GameLayers::Tree, "Tree");
    engine::Layers::SetName(GameLayers::UI, "UI");
    return true;
}();
}  // namespace
