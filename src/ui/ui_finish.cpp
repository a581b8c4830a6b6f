/*
 * Runs the finish screen as one timed sequence. OnEnable hides the stars, caption and next button,
 * then starts a coroutine that fills the widgets step by step from the current room's results and
 * lights stars through ActivateStart. After the count it plays the finish sound, reveals the
 * caption and button and asks for the menu music. HasCountingParts guards the start, so the
 * coroutine uses the required widgets unchecked, while stars and the coin text are tested where
 * they are used.
 */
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
    f.Require("_imageFilled", _imageFilled).Require("_filledText", _filledText).Require("_scoreText", _scoreText);
    f.Require("_bestScoreText", _bestScoreText).Require("_completeText", _completeText).Require("_completeText2", _completeText2);
    f.Add("_coinsText", _coinsText);
    f.Require("_nextButton", _nextButton).Require("stars", stars).Add("_starSound", _starSound).Add("_finishSound", _finishSound);
}

void UIFinish::CheckContent(engine::ContentCheck& check) const {
    if (stars.size() < kStars)
        check.Problem("stars", "the finish screen lights " + std::to_string(kStars) + " stars, got " + std::to_string(stars.size()));
}

void UIFinish::Awake() { RegisterMethod("Next", [this] { Next(); }); }

// A missing star stays dark; without its bar, texts or next button the screen counts nothing.
void UIFinish::OnEnable() {
    engine::ReportMissingRequired(*this, "the finish screen shows without them");
    if (!HasCountingParts()) return;
    for (auto& star : stars) {
        if (star) star->gameObject().SetActive(false);
    }
    // Caption and button start at scale zero because the sequence only tweens them up to 1 and
    // sets no starting size itself.
    engine::SceneObject& caption = Caption();
    caption.SetActive(false);
    caption.transform.SetLocalScale({0, 0, 0});
    engine::SceneObject& next = _nextButton->gameObject();
    next.SetActive(false);
    next.transform.SetLocalScale({0, 0, 0});
    StartSequence(StartUIFinishAnimate(5));
}

bool UIFinish::HasCountingParts() const {
    return _imageFilled && _filledText && _scoreText && _bestScoreText && _completeText && _completeText2 && _nextButton;
}

// Falls back to the text's own object when it has no parent, so there is always something to hide
// and scale.
engine::SceneObject& UIFinish::Caption() const {
    engine::SceneObject* parent = _completeText->gameObject().Parent();
    return parent ? *parent : _completeText->gameObject();
}

// UIManager::OpenFinish calls this overload right after opening the panel. Starting the timed
// overload here too would run a second count over the same widgets.
void UIFinish::StartUIFinishAnimate() {}

engine::Sequence UIFinish::StartUIFinishAnimate(float time) {
    const int steps = 50;
    // Both ends are included, so a full count makes 51 passes; with time 5 each waits 0.1 s, about
    // 5.1 s in all.
    for (int i = 0; i <= steps; ++i) {
        // Looked up again on every pass, since the room can disappear during the wait. The break
        // leaves only the loop: the caption and next button below still appear, so the player can
        // go on.
        RoomManager* rooms = GameManager::Instance().roomManager.Get();
        const RoomBehav* room = rooms ? rooms->CurentRoom() : nullptr;
        if (!room) break;  // the room went away with the screen open: nothing left to count
        const float share = (static_cast<float>(i) / steps) * room->allProgress;
        _imageFilled->fillAmount = share;
        // With allProgress 0.7, pass 25 gives a share of 0.35 and the text "35%"; on pass 0 the
        // number is empty and just "%" shows.
        _filledText->text = FormatWhole(share * 100) + "%";
        engine::Transform& punch = _filledText->transform();
        Tween::LocalScale(punch, {1.2f, 1.2f, 1.2f}, 0.05f, Ease::Smooth).Join().LocalScale(punch, {1, 1, 1}, 0.05f, Ease::Smooth);
        _scoreText->text = "SCORE: " + FormatWhole((static_cast<float>(i) / steps) * room->Score());
        _bestScoreText->text = "BEST: " + FormatWhole(PlayerData::Instance().Best());
        if (_coinsText) _coinsText->text = "+" + std::to_string(std::lround((static_cast<float>(i) / steps) * room->coinsEarned));
        // One band at most matches per pass. With allProgress 1 the share grows by 0.02 a pass, so
        // it lands in each band in turn: star 0 on pass 15, star 1 on pass 30, star 2 on pass 40.
        if (share >= 0.8f) ActivateStart(2);
        else if (share >= 0.6f) ActivateStart(1);
        else if (share >= 0.3f) ActivateStart(0);
        co_await engine::Wait{time / steps};
    }
    AppAudio::GlobalSpeaker::Instance().UIPlayOneShot(_finishSound.ptr);
    VibrateManager::Instance().Vibrate(kFinishHaptic);
    engine::SceneObject& caption = Caption();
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
    const auto at = static_cast<std::size_t>(index);
    if (at >= stars.size() || !stars[at]) return;
    engine::Image& star = *stars[at];
    // The counting calls this on each pass inside a band; this check lets the sound, haptic and
    // tweens run once per star.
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
