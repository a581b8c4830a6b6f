#include "level/auto_player.h"

#include <algorithm>

#include "level/game_manager.h"
#include "level/room_behav.h"
#include "level/room_manager.h"
#include "platform/core/time.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "props/prop.h"
#include "tree/tree_controller.h"

GW_REGISTER_COMPONENT(AutoPlayer);

void AutoPlayer::Describe(engine::Fields& f) {
    f.Add("patience", patience).Add("steerSpeed", steerSpeed).Add("lookAhead", lookAhead);
}

void AutoPlayer::Update() {
    PressWhenShown("StartButton", startShownFor_);
    PressWhenShown("NextButton", nextShownFor_);
    RoomBehav* room = GameManager::Instance().roomManager->CurentRoom();
    if (room && room->inGame && room->tree && room->tree->State() == TreeState::Move) Steer(*room->tree);
}

void AutoPlayer::PressWhenShown(const char* button, float& shownFor) {
    const engine::Selectable* found = engine::FindButton(world(), button);
    shownFor = found && found->interactable ? shownFor + engine::Time::DeltaTime() : 0;
    if (shownFor < patience) return;
    shownFor = 0;
    (void)engine::ClickButton(world(), button);
}

void AutoPlayer::Steer(TreeController& tree) {
    const float wanted = BestOffset(tree);
    const float step = steerSpeed * engine::Time::DeltaTime();
    const float change = std::clamp(wanted - tree.offsetFolower.x, -step, step);
    tree.SetDirection({change, 0});
}

float AutoPlayer::BestOffset(const TreeController& tree) const {
    const engine::Transform& guide = tree.follower->transform();
    const float border = tree.SpaceBorder();
    float bestValue = 0, bestOffset = 0;
    for (const Prop* prop : world().FindAll<Prop>()) {
        if (!prop->activ) continue;
        const engine::Vector3 local = guide.InverseTransformPoint(prop->transform().Position());
        if (local.z < 1 || local.z > lookAhead || std::abs(local.x) > border + 1) continue;
        // Rich props first, near ones before far ones.
        const float value = static_cast<float>(prop->Score()) / (1 + 0.15f * local.z);
        if (value <= bestValue) continue;
        bestValue = value;
        bestOffset = std::clamp(local.x, -border, border);
    }
    return bestOffset;
}
