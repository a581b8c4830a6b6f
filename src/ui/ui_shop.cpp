/*
 * Builds one cell per hat and keeps the cells' looks in line with the wardrobe. Each opening and
 * each tap runs Refresh over all cells. A cell's place in cells_ is its hat's index in the
 * wardrobe, and its button hands that same index to Choose.
 */
#include "ui/ui_shop.h"

#include "audio/global_speaker.h"
#include "audio/vibrate_manager.h"
#include "foundation/wardrobe.h"
#include "platform/ui/ui.h"

namespace GameUI {

using AppData::HatTap;

void UIShop::Describe(engine::Fields& f) {
    UIPanel::Describe(f);
    f.Add("wardrobe", wardrobe).Add("grid", grid).Add("cellTemplate", cellTemplate).Add("columns", columns);
    f.Add("pitch", pitch).Add("buySound", buySound).Add("wearSound", wearSound).Add("deniedSound", deniedSound);
}

void UIShop::OnEnable() {
    if (cells_.empty()) MakeCells();
    Refresh();
}

void UIShop::MakeCells() {
    // Rounds up, so 7 hats in 3 columns take (7 + 2) / 3 = 3 rows; columns must be at least 1.
    const int rows = (wardrobe->Count() + columns - 1) / columns;
    for (int i = 0; i < wardrobe->Count(); ++i) {
        engine::SceneObject& cell = engine::Instantiate(world(), *cellTemplate, {.parent = &*grid});
        cell.name = "HatButton" + std::to_string(i);
        const int column = i % columns, row = i / columns;
        auto& rect = *cell.GetComponent<engine::RectTransform>();
        // Offsets count from the middle of the grid: with 3 columns and 3 rows at pitch 300, hat 0
        // lands at (-300, -300) and hat 6 at (-300, 300), so a short last row stays to the left.
        rect.anchoredPosition = {(static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * pitch.x,
                                 (static_cast<float>(row) - 0.5f * static_cast<float>(rows - 1)) * pitch.y};
        HatCell& look = *cell.GetComponent<HatCell>();
        if (const engine::Template* model = wardrobe->Model(i)) look.model->Show(*model);
        look.button->OnClicked.Add([this, i] { Choose(i); });
        cells_.emplace_back(&look);
    }
}

void UIShop::Refresh() {
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        // The first match wins: worn is tested before owned, or a worn hat that is also owned
        // would look merely owned.
        HatLook look = HatLook::TooDear;
        if (wardrobe->Worn() == i) look = HatLook::Worn;
        else if (wardrobe->Owns(i)) look = HatLook::Owned;
        else if (wardrobe->CanAfford(i)) look = HatLook::ForSale;
        cells_[static_cast<std::size_t>(i)]->SetLook(look, wardrobe->Price(i));
    }
}

// Haptic kinds by VibrateManager index: 0 selection, 1 success, 2 warning.
void UIShop::Choose(int index) {
    const HatTap tap = wardrobe->Tap(index);
    const bool bought = tap == HatTap::Bought, refused = tap == HatTap::TooDear;
    AppAudio::GlobalSpeaker::Instance().UIPlayOneShot(bought ? buySound.ptr : refused ? deniedSound.ptr : wearSound.ptr);
    VibrateManager::Instance().Vibrate(bought ? 1 : refused ? 2 : 0);
    // All cells are redone, since a tap can also change the hat worn before and what the remaining
    // balance can buy.
    Refresh();
}

}  // namespace GameUI
