/*
 * Runs one level through three phases told apart by two flags: neither is set after InitRoom,
 * inGame is set during play, and _finished once the level is closed. RoomManager calls InitRoom on
 * the new room, and GameManager calls StartLevel. Path callbacks, or a delayed call when there is
 * no path to follow, lead to VacuumFinish and from there to Finish. Finish turns the score and the
 * tree's swallowed props into progress, coins and the next saved level.
 */
#include "level/room_behav.h"

#include "cameras/camera_toggle.h"
#include "foundation/coins.h"
#include "foundation/player_data.h"
#include "level/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"
#include "platform/spline/spline.h"
#include "props/prop.h"
#include "props/sawmill.h"
#include "tree/tree_controller.h"
#include "ui/ui_finish.h"
#include "ui/ui_game_play.h"
#include "ui/ui_manager.h"

using AppData::PlayerData;
using GameUI::UIManager;

void RoomBehav::Describe(engine::Fields& f) {
    f.Require("treeStartPoint", treeStartPoint).Require("splinePath", splinePath);
    f.Require("gameplayCam", gameplayCam).Require("rotateCam", rotateCam);
    f.Require("finishController", finishController).Add("_spaceBorder", _spaceBorder);
}

void RoomBehav::CheckContent(engine::ContentCheck& check) const {
    // Written as a negated comparison so that a NaN is reported along with 0 and negative values.
    if (!(_spaceBorder > 0)) check.Problem("_spaceBorder", "the tree swings sideways within this border: give more than 0");
    const engine::Spline* path = check.Target<engine::Spline>("splinePath");
    if (path && !path->HasDistinctPoints()) check.Problem("splinePath", "the path needs at least two distinct points");
    const CameraToggle* gameplay = check.Target<CameraToggle>("gameplayCam");
    if (gameplay && gameplay == check.Target<CameraToggle>("rotateCam"))
        check.Problem("rotateCam", "the menu camera and the gameplay camera must be two cameras");
}

// StartLevel invokes this method by name, so the string here and the one there must match.
void RoomBehav::Awake() { RegisterMethod("VacuumFinish", [this] { VacuumFinish(0); }); }

void RoomBehav::SetScore(int value) {
    _score = value;
    UIManager::Instance().WriteScore(std::to_string(value));
}

// A room that lacks a part still loads and finishes: the tree starts at the room's origin
// without a start point, a missing camera is not switched to, and without a path or a tree
// the level ends as soon as it starts.
void RoomBehav::InitRoom() {
    engine::ReportMissingRequired(*this, "the level plays without them");
    SpawnTree();
    if (rotateCam) CameraToggle::ActivateCam(*rotateCam);
    // The cameras can be aimed only after SpawnTree, since AimCamera does nothing without a tree.
    // Both follow the tree's body; the menu camera also looks at it, the gameplay camera at the
    // head end.
    AimCamera(rotateCam, tree ? tree->moveModel : engine::Ref<engine::SceneObject>{});
    AimCamera(gameplayCam, tree ? tree->endModel : engine::Ref<engine::SceneObject>{});
    UIManager::Instance().WriteScore("");
    _props.clear();
    for (Prop* prop : gameObject().GetComponentsInChildren<Prop>()) _props.emplace_back(prop);
    // Needs the props counted first: the count is the number of swallows to make room for.
    if (tree) tree->ReserveSwallows(PropCount());
}

void RoomBehav::SpawnTree() {
    const auto& prefab = GameManager::Instance().playerTreePrefab;
    if (!prefab) {
        engine::Log::Error("GameManager has no playerTreePrefab; room '" + gameObject().Path() + "' has no tree");
        return;
    }
    const engine::Transform& start = treeStartPoint ? treeStartPoint->transform : transform();
    engine::SceneObject& spawned = engine::Instantiate(
        world(), *prefab, {.parent = &gameObject(), .position = start.Position(), .rotation = start.Rotation()});
    tree = spawned.GetComponent<TreeController>();
    if (!tree) {
        engine::Log::Error("The tree template '" + prefab.name + "' has no TreeController at its root; room '" +
                           gameObject().Path() + "' has no tree");
        return;
    }
    if (tree->follower) tree->follower->OnBeginningReached.Add(this, &RoomBehav::VacuumFinish);
    if (splinePath) {
        // The callback holds a Ref and not a bare pointer, so a call that arrives after the room
        // is destroyed finds it empty and does nothing.
        tree->InitPath(*splinePath, [room = engine::Ref<RoomBehav>(this)](double value) {
            if (room) room->VacuumFinish(value);
        });
    }
    tree->SetSpaceBorder(_spaceBorder);
}

void RoomBehav::AimCamera(const engine::Ref<CameraToggle>& toggle, const engine::Ref<engine::SceneObject>& lookAt) {
    engine::VirtualCamera* cam = toggle ? toggle->cam.Get() : nullptr;
    if (!cam || !tree) return;
    cam->follow = tree->moveModel;
    cam->lookAt = lookAt;
}

// The closing call for a level without tree, path or follower is delayed, not made directly,
// because GameManager adds its OnFinish listener only after this method returns. A direct call
// would finish the level before anyone listened, and its completion event would be lost.
void RoomBehav::StartLevel() {
    if (gameplayCam) CameraToggle::ActivateCam(*gameplayCam, 2.8f);
    inGame = true;
    if (!OnStartLevel.Empty()) OnStartLevel.Invoke();
    if (tree) tree->SetState(TreeState::Move);
    // Nothing to carry along, or nowhere to carry it: the level closes once the start is done.
    if (!tree || !splinePath || !tree->follower) Invoke("VacuumFinish", 0);
}

void RoomBehav::VacuumFinish(double /*value*/) {
    if (tree) tree->SetState(TreeState::VacuumProcess);
    Finish();
    if (tree && finishController) finishController->VacuumConnect(*tree);
}

void RoomBehav::Finish() {
    // Ends of the path may be reported more than once, or before the start; only the first report
    // during play gets past here, so coins are paid and the level is raised once.
    if (!inGame) return;
    // A room without active props has nothing to collect: it finishes at 0 %, not 0 / 0.
    const std::size_t swallowed = tree ? tree->VacuumPropList().size() : 0;
    // The casts keep the fraction: 9 of 12 props give 0.75, where integer division would give 0.
    allProgress = _props.empty() ? 0.0f : static_cast<float>(swallowed) / static_cast<float>(_props.size());
    coinsEarned = AppData::CoinsFor(_score, AppData::StarsFor(allProgress));
    // Progress and coins are set before the finish screen opens, so they are in place when it
    // does.
    UIManager::Instance().OpenFinish();
    PlayerData& player = PlayerData::Instance();
    if (player.Best() < _score) player.SetBest(_score);
    player.EarnMoney(coinsEarned);
    // Both flags change before OnFinish, so a listener already sees a closed level, which is what
    // GameManager::NextLevel asks for.
    inGame = false;
    _finished = true;
    if (!OnFinish.Empty()) OnFinish.Invoke();
    // Raised only after OnFinish, because GameManager::FinishLevel reports the level it reads
    // there: finishing level 4 reports 4 and then stores 5. The saturating add keeps the largest
    // level from wrapping to a negative index, which LoadRoom asserts against.
    player.SetLvl(engine::SaturatingAdd(player.Lvl(), 1));
    // Saved now, not at the next pause: a phone may end the game without another frame.
    player.Save();
}
