#pragma once
// The one door through which the level flow opens the screen panels, and the black fade screen.
// A panel the screens do not name stays closed (said once at start), so play goes on without it.

#include <string>

#include "foundation/singleton.h"
#include "platform/data/data.h"
#include "platform/ui/ui.h"
#include "ui/ui_panel.h"

namespace GameUI {

class UIGamePlay;
class UIFinish;
class UITimer;

class UIManager : public Singleton<UIManager> {
    GW_COMPONENT(UIManager, "GameUI.UIManager")

    engine::Ref<engine::WindowCloser> windowCloser;
    engine::Ref<UIGamePlay> gamePanel;
    engine::Ref<UIPanel> menu;
    engine::Ref<UIFinish> finishPanel;
    /// The countdown popup.
    engine::Ref<UITimer> timer;
    engine::Ref<UIPanel> settingPanel;
    /// Kept for a money display; nothing writes it.
    engine::Ref<engine::ScreenText> money;
    engine::Ref<engine::Image> blackScreen;

    void Describe(engine::Fields& f) override;
    void Start() override;

    void SetActivMenu(bool value);
    void SetActivGamePanel(bool value);
    /// The score shown on the gameplay panel.
    void WriteScore(const std::string& text);
    void SetActivFinishPanel(bool value);
    /// Opens the finish screen and starts counting on it.
    void OpenFinish();
    void SetActivSettinghPanel(bool value);
    /// A level cannot be lost: there is no fail panel.
    void SetActivFailPanel(bool value);
    /// Closes the finish screen only.
    void CloseAll();
    /// Runs the countdown; `callback` (replacing any earlier one) is called when it closes.
    void StartTimer(std::function<void()> callback);
    /// Fades the black screen in (true, opaque after 1 s) or out (false, gone after 1 s).
    void SetBlackScreen(bool value);
    void HandleMonyChange(int value);
};

}  // namespace GameUI
