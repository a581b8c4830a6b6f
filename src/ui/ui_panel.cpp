/*
 * Turns panel requests into window calls. The popup adds its OnClose call after a close request,
 * and the menu exposes its start button's handler by name.
 */
#include "ui/ui_panel.h"

#include "level/game_manager.h"

namespace GameUI {

void UIPanel::Describe(engine::Fields& f) { f.Add("windowControl", windowControl); }

void UIPanel::SetActiv(bool value) { windowControl->SetOn(value); }

void UIPopupPanel::SetActiv(bool value) {
    UIPanel::SetActiv(value);
    if (!value && !OnClose.Empty()) OnClose.Invoke();
}

void UIMenu::Awake() { RegisterMethod("OnClickStart", [this] { OnClickStart(); }); }

void UIMenu::OnClickStart() { GameManager::Instance().StartLevel(); }

}  // namespace GameUI
