/*
 * Lists the menu layer's component types for the engine's registry, one call per class. UIPanel
 * and UIPopupPanel stand beside the classes derived from them, so content can name the plain bases
 * as well. A component added to these screens needs its own line here before content can use it.
 */
#include "ui/menu_components.h"

#include "ui/hat_cell.h"
#include "ui/money_text.h"
#include "ui/settings_ui.h"
#include "ui/ui_finish.h"
#include "ui/ui_game_play.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"
#include "ui/ui_shop.h"
#include "ui/ui_timer.h"
#include "platform/data/data.h"

void RegisterMenuComponents() {
    engine::ComponentTypes::Register<GameUI::HatCell>();
    engine::ComponentTypes::Register<GameUI::MoneyText>();
    engine::ComponentTypes::Register<GameUI::SettingsUI>();
    engine::ComponentTypes::Register<GameUI::UIFinish>();
    engine::ComponentTypes::Register<GameUI::UIGamePlay>();
    engine::ComponentTypes::Register<GameUI::UIManager>();
    engine::ComponentTypes::Register<GameUI::UIPanel>();
    engine::ComponentTypes::Register<GameUI::UIPopupPanel>();
    engine::ComponentTypes::Register<GameUI::UIMenu>();
    engine::ComponentTypes::Register<GameUI::UIShop>();
    engine::ComponentTypes::Register<GameUI::UITimer>();
}
