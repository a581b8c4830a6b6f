/*
 * Fills the gameplay panel and animates it. Each opening rewrites the level caption and replays
 * the hand's grow and shrink, while score changes arrive from outside through WriteScore.
 */
#include "ui/ui_game_play.h"

#include "foundation/player_data.h"
#include "platform/tween/tween.h"

namespace GameUI {

using engine::Ease;
namespace Tween = engine::Tween;

void UIGamePlay::Describe(engine::Fields& f) {
    UIPanel::Describe(f);
    f.Add("_levelText", _levelText).Add("scoreText", scoreText).Add("tutorialHand", tutorialHand);
}

void UIGamePlay::WriteScore(const std::string& value) {
    scoreText->text = value;
    engine::Transform& t = scoreText->transform();
    Tween::LocalScale(t, {1.1f, 0.9f, 1.1f}, 0.1f, Ease::Smooth)
        .Join()
        .LocalScale(t, {0.9f, 1.1f, 1.1f}, 0.1f, Ease::Smooth)
        .Join()
        .LocalScale(t, {1, 1, 1}, 0.1f, Ease::Smooth);
}

void UIGamePlay::OnEnable() {
    engine::SceneObject& hand = *tutorialHand;
    hand.SetActive(true);
    // Scale zero first, so the hand grows from nothing at each opening; it is switched off only
    // after it has shrunk back.
    hand.transform.SetLocalScale({0, 0, 0});
    Tween::LocalScale(hand.transform, {1, 1, 1}, 0.4f, Ease::Smooth)
        .Join(5)
        .LocalScale(hand.transform, {0, 0, 0}, 0.4f, Ease::Smooth)
        .Join()
        .Then([hand = engine::Ref<engine::SceneObject>(&hand)] { hand->SetActive(false); });
    // A stored level of 0 reads "LEVEL 1". The cast comes first, so the addition is done in long
    // long.
    _levelText->text = "LEVEL " + std::to_string(static_cast<long long>(AppData::PlayerData::Instance().Lvl()) + 1);
}

}  // namespace GameUI
