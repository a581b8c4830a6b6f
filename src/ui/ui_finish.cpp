#include "ui/ui_finish.h"

#include <cmath>

#include "audio/global_speaker.h"
#include "audio/vibrate_manager.h"
#include "foundation/player_data.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/tween/tween.h"

namespace GameUI {

GW_REGISTER_COMPONENT(UIFinish);

using AppData::PlayerData;

namespace {
// The haptic indexes of VibrateManager: a medium impact as each star lights, success at the end.
constexpr int kStarHaptic = 5;
constexpr int kFinishHaptic = 1;
}  // namespace
using engine::Ease;
namespace Tween = engine::Tween;

std::string FormatWhole(double value) {
    const long long whole = std::llround(value);
    return whole == 0 ? std::string{} : std::to_string(whole);
}

void UIFinish::Describe(engine::Fields& f) {
    UIPanel::Describe(f);
    f.Add("_imageFilled", _imageFilled).Add("_filledText", _filledText).Add("_scoreText", _scoreText);
    f.Add("_bestScoreText", _bestScoreText).Add("_completeText", _completeText).Add("_completeText2", _completeText2);
    f.Add("_coinsText", _coinsText);
    f.Add("_nextButton", _nextButton).Add("stars", stars).Add("_starSound", _starSound).Add("_finishSound", _finishSound);
}

void UIFinish::Awake() { RegisterMethod("Next", [this] { Next(); }); }

void UIFinish::OnEnable() {
    for (auto& star : stars) star->gameObject().SetActive(false);
    engine::SceneObject& caption = *_completeText->gameObject().Parent();
    caption.SetActive(false);
    caption.transform.SetLocalScale({0, 0, 0});
    engine::SceneObject& next = _nextButton->gameObject();
    next.SetActive(false);
    next.transform.SetLocalScale({0, 0, 0});
    StartSequence(StartUIFinishAnimate(5));
}

void UIFinish::StartUIFinishAnimate() {}

engine::Sequence UIFinish::StartUIFinishAnimate(float time) {
    const int steps = 50;
    for (int i = 0; i <= steps; ++i) {
        const RoomBehav& room = *GameManager::Instance().roomManager->CurentRoom();
        const float share = (static_cast<float>(i) / steps) * room.allProgress;
        _imageFilled->fillAmount = share;
        _filledText->text = FormatWhole(share * 100) + "%";
        engine::Transform& punch = _filledText->transform();
        Tween::LocalScale(punch, {1.2f, 1.2f, 1.2f}, 0.05f, Ease::Smooth).Join().LocalScale(punch, {1, 1, 1}, 0.05f, Ease::Smooth);
        _scoreText->text = "SCORE: " + FormatWhole((static_cast<float>(i) / steps) * room.Score());
        _bestScoreText->text = "BEST: " + FormatWhole(PlayerData::Instance().Best());
        if (_coinsText) _coinsText->text = "+" + std::to_string(std::lround((static_cast<float>(i) / steps) * room.coinsEarned));
        if (share >= 0.8f) ActivateStart(2);
        else if (share >= 0.6f) ActivateStart(1);
        else if (share >= 0.3f) ActivateStart(0);
        co_await engine::Wait(time / steps);
    }
    AppAudio::GlobalSpeaker::Instance().UIPlayOneShot(_finishSound.ptr);
    VibrateManager::Instance().Vibrate(kFinishHaptic);
    engine::SceneObject& caption = *_completeText->gameObject().Parent();
    caption.SetActive(true);
    Tween::LocalScale(caption.transform, {1, 1, 1}, 0.5f, Ease::Smooth);
    engine::SceneObject& next = _nextButton->gameObject();
    next.SetActive(true);
    Tween::LocalScale(next.transform, {1, 1, 1}, 0.5f, Ease::Smooth);
    const std::string captionText = "<wave>LEVEL " + std::to_string(PlayerData::Instance().Lvl()) + "\nCLEAN!</wave>";
    _completeText2->text = captionText;
    _completeText->text = captionText;
    GameManager::Instance().StartMusicMenu();
}

void UIFinish::ActivateStart(int index) {
    engine::Image& star = *stars[static_cast<std::size_t>(index)];
    if (star.gameObject().ActiveSelf()) return;
    AppAudio::GlobalSpeaker::Instance().UIPlayOneShot(_starSound.ptr);
    VibrateManager::Instance().Vibrate(kStarHaptic);
    star.gameObject().SetActive(true);
    engine::Transform& t = star.transform();
    t.SetLocalScale({0, 0, 0});
    Tween::LocalScale(t, {1.2f, 1.2f, 1.2f}, 0.2f, Ease::Smooth).Join().LocalScale(t, {1, 1, 1}, 0.2f, Ease::Smooth);
    Tween::Turn(t, {0, 0, 25}, 0.2f, Ease::Smooth).Join().Turn(t, {0, 0, -25}, 0.2f, Ease::Smooth);
}

void UIFinish::Next() { GameManager::Instance().NextLevel(); }

}  // namespace GameUI
