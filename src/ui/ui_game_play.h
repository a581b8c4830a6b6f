#pragma once
// The panel shown while a level is played: the level caption, the score with a squash at every
// change, and a tutorial hand that pops up at each opening.

#include "platform/ui/ui.h"
#include "ui/ui_panel.h"

namespace GameUI {

class UIGamePlay : public UIPanel {
    GW_COMPONENT(UIGamePlay, "GameUI.UIGamePlay")

    engine::Ref<engine::ScreenText> scoreText;
    engine::Ref<engine::SceneObject> tutorialHand;

    void Describe(engine::Fields& f) override;
    void OnEnable() override;
    /// Shows `value` as the score and squashes the text.
    void WriteScore(const std::string& value);

private:
    engine::Ref<engine::ScreenText> _levelText;
};

}  // namespace GameUI
