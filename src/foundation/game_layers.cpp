/*
 * Ties layer numbers to the names used in content files; Default is given no name here.
 */
#include "foundation/game_layers.h"

#include "platform/data/data.h"

void GameLayers::Name() {
    engine::Layers::SetName(Ground, "Ground");
    engine::Layers::SetName(Props, "Props");
    engine::Layers::SetName(NPC, "NPC");
    engine::Layers::SetName(Furniture, "Furniture");
    engine::Layers::SetName(Tree, "Tree");
    engine::Layers::SetName(UI, "UI");
}
