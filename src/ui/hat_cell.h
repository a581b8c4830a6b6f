#pragma once
// One hat in the shop's grid: the model in a small window, its price with a coin, and a look
// for each state (worn, owned, for sale, too dear). The shop names it and handles its taps.

#include "platform/ui/ui.h"

namespace GameUI {

enum class HatLook { Worn, Owned, ForSale, TooDear };

class HatCell : public engine::Component {
    GW_COMPONENT(HatCell, "GameUI.HatCell")

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> face;
    engine::Ref<engine::UiModel> model;
    engine::Ref<engine::SceneObject> priceRow;
    engine::Ref<engine::ScreenText> priceText;
    engine::Ref<engine::ScreenText> label;
    engine::Ref<engine::SceneObject> lock;
    engine::Color wornColor = engine::Color::Hex(0xc9f2b8);
    engine::Color ownedColor = engine::Color::White();
    engine::Color lockedColor = engine::Color::Hex(0xe4dfeb);
    /// Multiplies the model's colours while the hat is too dear.
    engine::Color lockedTint = engine::Color::Hex(0x5a5266);

    void Describe(engine::Fields& f) override;
    /// Shows `price` coins and the look of `look`.
    void SetLook(HatLook look, int price);
};

}  // namespace GameUI

GW_ENUM_NAMES(GameUI::HatLook, "Worn", "Owned", "ForSale", "TooDear");
