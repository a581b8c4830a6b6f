#pragma once
// One level: the root component of a room template. It spawns the tree at the start point, hands
// it the room's path, aims the cameras, keeps the score and, when the tree reaches an end of the
// path, closes the level and couples the tree to the finish station.

#include <vector>

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/spline/spline.h"

class CameraToggle;
class Prop;
class Sawmill;
class TreeController;

class RoomBehav : public engine::Component {
    GW_COMPONENT(RoomBehav, "RoomBehav")

    engine::Ref<TreeController> tree;
    engine::Ref<engine::SceneObject> treeStartPoint;
    engine::Ref<engine::Spline> splinePath;
    engine::Callback<> OnStartLevel;
    /// Declared for level events; nothing invokes it yet.
    engine::Callback<> OnLevelAction;
    engine::Callback<> OnFinish;
    bool inGame = false;
    engine::Ref<CameraToggle> gameplayCam;
    engine::Ref<CameraToggle> rotateCam;
    engine::Ref<Sawmill> finishController;
    /// Share of the room's props swallowed, set when the level finishes.
    float allProgress = 0;
    /// Coins the finished level paid into the balance, set when the level finishes.
    int coinsEarned = 0;

    void Describe(engine::Fields& f) override;
    /// A border above 0, a path of two distinct points and two cameras.
    void CheckContent(engine::ContentCheck& check) const;
    void Awake() override;

    int Score() const { return _score; }
    /// Stores the score and shows it on the gameplay panel.
    void SetScore(int value);
    /// Props counted when the room was loaded.
    int PropCount() const { return static_cast<int>(_props.size()); }
    float SpaceBorder() const { return _spaceBorder; }

    /// Spawns and wires the tree, aims the cameras, counts the props.
    void InitRoom();
    /// Gameplay camera, in game, tree moving.
    void StartLevel();
    /// The tree's guide reached an end of the path; `value` (its position) is not used.
    void VacuumFinish(double value);
    /// Closes the level, once.
    void Finish();
    /// Whether the level has been closed.
    bool Finished() const { return _finished; }

private:
    void SpawnTree();
    /// Points `toggle`'s camera at the tree (following its body, looking at `lookAt`).
    void AimCamera(const engine::Ref<CameraToggle>& toggle, const engine::Ref<engine::SceneObject>& lookAt);

    std::vector<engine::Ref<Prop>> _props;
    bool _finished = false;
    int _score = 0;
    float _spaceBorder = 5;
};
