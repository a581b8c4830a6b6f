/*
 * Passes show, hide and score requests to the panels and fades the black screen. Each of these
 * requests first tests its reference and does nothing when that is unset; a countdown request with
 * no timer instead calls its callback at once, so the flow waiting on it still continues.
 */
#include "ui/ui_manager.h"

#include "foundation/player_data.h"
#include "platform/tween/tween.h"
#include "ui/ui_finish.h"
#include "ui/ui_game_play.h"
#include "ui/ui_timer.h"

namespace GameUI {

using engine::Ease;
namespace Tween = engine::Tween;

void UIManager::Describe(engine::Fields& f) {
    f.Require("gamePanel", gamePanel).Require("menu", menu).Require("finishPanel", finishPanel).Add("timer", timer);
    f.Add("settingPanel", settingPanel).Add("money", money).Add("blackScreen", blackScreen);
}

void UIManager::Start() {
    engine::ReportMissingRequired(*this, "those screens stay closed");
    windowCloser = GetComponent<engine::WindowCloser>();
    AppData::PlayerData& player = AppData::PlayerData::Instance();
    player.OnMoneyChange.Add(this, &UIManager::HandleMonyChange);
    (void)player.Money();
}

void UIManager::SetActivMenu(bool value) {
    if (menu) menu->SetActiv(value);
}

void UIManager::SetActivGamePanel(bool value) {
    if (gamePanel) gamePanel->SetActiv(value);
}

void UIManager::WriteScore(const std::string& text) {
    if (gamePanel) gamePanel->WriteScore(text);
}

void UIManager::SetActivFinishPanel(bool value) {
    if (finishPanel) finishPanel->SetActiv(value);
}

void UIManager::OpenFinish() {
    if (!finishPanel) return;
    finishPanel->SetActiv(true);
    finishPanel->StartUIFinishAnimate();
}

void UIManager::SetActivSettinghPanel(bool value) {
    if (settingPanel) settingPanel->SetActiv(value);
}

void UIManager::SetActivFailPanel(bool /*value*/) {}

void UIManager::CloseAll() { SetActivFinishPanel(false); }

void UIManager::StartTimer(std::function<void()> callback) {
    if (!timer) {  // no countdown to show: what follows it starts at once
        callback();
        return;
    }
    // Cleared before adding, or callbacks from earlier countdowns would run again. The new one
    // stays registered after the countdown, so a later SetActiv(false) on the timer calls it once
    // more.
    timer->OnClose.Clear();
    timer->OnClose.Add(std::move(callback));
    timer->SetActiv(true);
}

void UIManager::SetBlackScreen(bool value) {
    if (!blackScreen) return;
    engine::Image& black = *blackScreen;
    if (value) {
        black.gameObject().SetActive(true);
        // Starts transparent, otherwise the fade would begin from whatever colour the image last
        // had.
        black.color = {0, 0, 0, 0};
        Tween::Color(black, {0, 0, 0, 1}, 1, Ease::Smooth);
        return;
    }
    // The object stays active until the fade has ended; switching it off at once would cut the
    // fade short.
    Tween::Color(black, {0, 0, 0, 0}, 1, Ease::Smooth).Join().Then(
        [screen = engine::Ref<engine::Image>(&black)] { screen->gameObject().SetActive(false); });
}

void UIManager::HandleMonyChange(int /*value*/) {}

}  // namespace GameUI
