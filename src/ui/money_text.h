#pragma once
// A screen text that shows the player's coin balance, from its first frame and at every change.

#include "platform/data/data.h"
#include "platform/ui/ui.h"

namespace GameUI {

class MoneyText : public engine::Component {
    GW_COMPONENT(MoneyText, "GameUI.MoneyText")

    engine::Ref<engine::ScreenText> text;

    void Describe(engine::Fields& f) override;
    void Start() override;
};

}  // namespace GameUI
