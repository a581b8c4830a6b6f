#pragma once
// The finish screen: over five seconds it counts the collected share of the room's props into
// a bar and a percentage, counts the score up, shows the best score, lights up to three stars,
// then reveals the completion caption and the next button.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "ui/ui_panel.h"

namespace GameUI {

class UIFinish : public UIPanel {
    GW_COMPONENT(UIFinish, "GameUI.UIFinish")

    std::vector<engine::Ref<engine::Image>> stars;

    /// Lit one by one as the collected share passes 30, 60 and 80 per cent.
    static constexpr std::size_t kStars = 3;

    void Describe(engine::Fields& f) override;
    /// Three stars at least.
    void CheckContent(engine::ContentCheck& check) const;
    void Awake() override;
    void OnEnable() override;
    /// The room calls it after opening the panel; the counting already runs from the opening.
    void StartUIFinishAnimate();
    /// The next button.
    void Next();

private:
    engine::Sequence StartUIFinishAnimate(float time);
    void ActivateStart(int index);
    bool HasCountingParts() const;
    /// The object that holds both caption texts.
    engine::SceneObject& Caption() const;

    engine::Ref<engine::Image> _imageFilled;
    engine::Ref<engine::ScreenText> _filledText;
    engine::Ref<engine::ScreenText> _scoreText;
    engine::Ref<engine::ScreenText> _bestScoreText;
    /// The coins the level paid, counted up with the score.
    engine::Ref<engine::ScreenText> _coinsText;
    engine::Ref<engine::ScreenText> _completeText;
    engine::Ref<engine::ScreenText> _completeText2;
    engine::Ref<engine::Button> _nextButton;
    engine::Asset<engine::AudioClip> _starSound;
    engine::Asset<engine::AudioClip> _finishSound;
};

/// A number written with the format "#": rounded half away from zero, no decimal point, and
/// nothing at all for a value that rounds to zero.
std::string FormatWhole(double value);

}  // namespace GameUI
