#pragma once
// The hat shop: a grid of the wardrobe's hats, each a cell named "HatButton<index>". A tap buys
// an affordable hat and puts it on, puts on an owned one, or takes off the one worn; each with
// its sound and haptic. The cells are made at the first opening and refreshed at every one.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/data/data.h"
#include "ui/hat_cell.h"
#include "ui/ui_panel.h"

namespace AppData {
class Wardrobe;
}

namespace GameUI {

class UIShop : public UIPanel {
    GW_COMPONENT(UIShop, "GameUI.UIShop")

    engine::Ref<AppData::Wardrobe> wardrobe;
    /// The object the cells are placed in, row by row from its top-left corner.
    engine::Ref<engine::SceneObject> grid;
    engine::Asset<const engine::Template> cellTemplate;
    int columns = 3;
    /// Canvas units from one cell's centre to the next, across and down.
    engine::Vector2 pitch{300, 300};
    engine::Asset<engine::AudioClip> buySound;
    engine::Asset<engine::AudioClip> wearSound;
    engine::Asset<engine::AudioClip> deniedSound;

    void Describe(engine::Fields& f) override;
    void OnEnable() override;
    /// What a tap on hat `index` does (the cells' buttons call it).
    void Choose(int index);

  private:
    void MakeCells();
    void Refresh();

    std::vector<engine::Ref<HatCell>> cells_;
};

}  // namespace GameUI
