#pragma once
// Bases of the screen panels. A panel sits on a window of the UI kit: SetActiv opens or closes
// it (acting only on a change); a popup panel also calls OnClose on every close request.

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/ui/ui.h"

namespace GameUI {

class UIPanel : public engine::Component {
    GW_COMPONENT(UIPanel, "GameUI.UIPanel")

    engine::Ref<engine::UiWindow> windowControl;

    void Describe(engine::Fields& f) override;
    /// Opens (true) or closes (false) the window; the state it already has does nothing.
    virtual void SetActiv(bool value);
};

class UIPopupPanel : public UIPanel {
    GW_COMPONENT(UIPopupPanel, "GameUI.UIPopupPanel")

    /// Set by code; called on every SetActiv(false), also when already closed.
    engine::Callback<> OnClose;

    void SetActiv(bool value) override;
};

class UIMenu : public UIPanel {
    GW_COMPONENT(UIMenu, "GameUI.UIMenu")

    void Awake() override;
    /// The start button.
    void OnClickStart();
};

}  // namespace GameUI
