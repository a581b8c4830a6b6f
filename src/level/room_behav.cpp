#include "level/room_behav.h"

#include "cameras/camera_toggle.h"
#include "foundation/coins.h"
#include "foundation/player_data.h"
#include "level/game_manager.h"
#include "platform/camera/virtual_camera.h"
#include "platform/data/template.h"
#include "platform/math/math.h"
#include "platform/spline/spline_follower.h"
#include "props/prop.h"
#include "props/sawmill.h"
#include "tree/tree_controller.h"
#include "ui/ui_finish.h"
#include "ui/ui_game_play.h"
#include "ui/ui_manager.h"

GW_REGISTER_COMPONENT(RoomBehav);

using AppData::PlayerData;
using GameUI::UIManager;

void RoomBehav::Describe(engine::Fields& f) {
    f.Add("treeStartPoint", treeStartPoint).Add("splinePath", splinePath);
    f.Add("gameplayCam", gameplayCam).Add("rotateCam", rotateCam);
    f.Add("finishController", finishController).Add("_spaceBorder", _spaceBorder);
}

void RoomBehav::SetScore(int value) {
    _score = value;
    UIManager::Instance().gamePanel->WriteScore(std::to_string(value));
}

void RoomBehav::InitRoom() {
    engine::Transform& start = treeStartPoint->transform;
    engine::SceneObject& spawned = engine::Instantiate(
        world(), *GameManager::Instance().playerTreePrefab,
        {.parent = &gameObject(), .position = start.Position(), .rotation = start.Rotation()});
    tree = spawned.GetComponent<TreeController>();
    tree->follower->OnBeginningReached.Add(this, &RoomBehav::VacuumFinish);
    tree->InitPath(*splinePath, [room = engine::Ref<RoomBehav>(this)](double value) {
        if (room) room->VacuumFinish(value);
    });
    tree->SetSpaceBorder(_spaceBorder);
    CameraToggle::ActivateCam(*rotateCam);
    rotateCam->cam->follow = tree->moveModel;
    rotateCam->cam->lookAt = tree->moveModel;
    gameplayCam->cam->follow = tree->moveModel;
    gameplayCam->cam->lookAt = tree->endModel;
    UIManager::Instance().gamePanel->WriteScore("");
    _props.clear();
    for (Prop* prop : gameObject().GetComponentsInChildren<Prop>()) _props.emplace_back(prop);
}

void RoomBehav::StartLevel() {
    CameraToggle::ActivateCam(*gameplayCam, 2.8f);
    inGame = true;
    if (!OnStartLevel.Empty()) OnStartLevel.Invoke();
    tree->SetState(TreeState::Move);
}

void RoomBehav::VacuumFinish(double /*value*/) {
    tree->SetState(TreeState::VacuumProcess);
    Finish();
    finishController->VacuumConnect(*tree);
}

void RoomBehav::Finish() {
    if (!inGame) return;
    // A room without active props has nothing to collect: it finishes at 0 %, not 0 / 0.
    allProgress = _props.empty() ? 0.0f
                                 : static_cast<float>(tree->VacuumPropList().size()) / static_cast<float>(_props.size());
    coinsEarned = AppData::CoinsFor(_score, AppData::StarsFor(allProgress));
    UIManager& ui = UIManager::Instance();
    ui.SetActivFinishPanel(true);
    ui.finishPanel->StartUIFinishAnimate();
    PlayerData& player = PlayerData::Instance();
    if (player.Best() < _score) player.SetBest(_score);
    player.EarnMoney(coinsEarned);
    inGame = false;
    _finished = true;
    if (!OnFinish.Empty()) OnFinish.Invoke();
    player.SetLvl(engine::SaturatingAdd(player.Lvl(), 1));
    // Saved now, not at the next pause: a phone may end the game without another frame.
    player.Save();
}
