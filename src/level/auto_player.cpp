/*
 * Plays the game unattended by pressing its buttons and steering the tree. Each frame Update
 * settles the shop first, then the start and next buttons, then the steering of the current room's
 * tree. Button presses go through PressWhenShown, which keeps its waiting time in a counter the
 * caller owns, while Steer follows the offset that BestOffset picks.
 */
#include "level/auto_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/wardrobe.h"
#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "props/prop.h"
#include "tree/tree_controller.h"

void AutoPlayer::Describe(engine::Fields& f) {
    f.Add("patience", patience).Add("steerSpeed", steerSpeed).Add("lookAhead", lookAhead);
}

void AutoPlayer::Update() {
    if (!Shop()) PressWhenShown("StartButton", startShownFor_);
    PressWhenShown("NextButton", nextShownFor_);
    RoomManager* rooms = GameManager::Instance().roomManager.Get();
    RoomBehav* room = rooms ? rooms->CurentRoom() : nullptr;
    if (room && room->inGame && room->tree && room->tree->State() == TreeState::Move) Steer(*room->tree);
}

// One button at a time, each after the bot's patience: the shop button, the hat, the close
// button. The start button waits until no new hat is affordable.
bool AutoPlayer::Shop() {
    const AppData::Wardrobe* wardrobe = world().FindFirst<AppData::Wardrobe>();
    if (!wardrobe) return false;
    int cheapest = -1;
    for (int hat = 0; hat < wardrobe->Count(); ++hat) {
        if (wardrobe->Owns(hat) || !wardrobe->CanAfford(hat)) continue;
        // The strict comparison keeps the lower index on equal prices: new affordable hats 0, 1
        // and 2 at 50, 30 and 30 give hat 1.
        if (cheapest < 0 || wardrobe->Price(hat) < wardrobe->Price(cheapest)) cheapest = hat;
    }
    const bool open = engine::FindButton(world(), "Screens/ShopPanel/Card/CloseButton") != nullptr;
    if (open) PressWhenShown(cheapest >= 0 ? "HatButton" + std::to_string(cheapest) : "Screens/ShopPanel/Card/CloseButton", shopShownFor_);
    else if (cheapest >= 0) PressWhenShown("ShopButton", shopShownFor_);
    return open || cheapest >= 0;
}

void AutoPlayer::PressWhenShown(const std::string& button, float& shownFor) {
    const engine::Selectable* found = engine::FindButton(world(), button);
    // A button that is missing or not interactable restarts the wait, so the time must be
    // unbroken: at 60 frames a second a patience of 1.2 takes about 72 frames.
    shownFor = found && found->interactable ? shownFor + world().time().DeltaTime() : 0;
    if (shownFor < patience) return;
    shownFor = 0;
    (void)engine::ClickButton(world(), button);
}

void AutoPlayer::Steer(TreeController& tree) {
    const float wanted = BestOffset(tree);
    const float step = steerSpeed * world().time().DeltaTime();
    // The head shifts by at most one frame's step: at speed 9 and 1/60 s that is 0.15, even when
    // the target is 2 units away.
    const float change = std::clamp(wanted - tree.offsetFolower.x, -step, step);
    tree.SetDirection({change, 0});
}

// Stars count props, not points: the bot heads for the sideways offset whose suction box sweeps
// the most props ahead, the near ones weighing more than the far ones.
float AutoPlayer::BestOffset(const TreeController& tree) {
    const engine::Transform& guide = tree.follower->transform();
    const float border = tree.SpaceBorder();
    const float reach = std::max(tree._vacuumZoneSize.x, 0.5f);
    std::vector<Ahead>& ahead = ahead_;
    ahead.clear();
    for (const Prop* prop : world().FindAll<Prop>()) {
        if (!prop->activ) continue;
        const engine::Vector3 local = guide.InverseTransformPoint(prop->transform().Position());
        // Props outside the border count while the box can still touch them: border 5 and reach 1
        // admit offsets up to 6.
        if (local.z < 1 || local.z > lookAhead || std::abs(local.x) > border + reach) continue;
        ahead.push_back({local.x, 1 / (1 + 0.15f * local.z)});
    }
    float bestValue = 0, bestOffset = 0;
    for (const Ahead& candidate : ahead) {
        // Candidates are the props' own offsets, pulled inside the border: a prop at 5.5 with
        // border 5 is tried at 5.
        const float offset = std::clamp(candidate.x, -border, border);
        float value = 0;
        for (const Ahead& other : ahead) value += std::abs(other.x - offset) <= reach ? other.weight : 0;
        if (value <= bestValue) continue;
        bestValue = value;
        bestOffset = offset;
    }
    return bestOffset;
}
