#pragma once

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

namespace engine {
class AutoRotator;
class ParticleSystem;
class SplineFollower;
}  // namespace engine

class CameraToggle;
class Prop;
class TreeController;

/// The finish station at the end of a room's path: it couples the tree, takes its swallowed
/// props back one by one and piles them in rows on a spinning base inside a bottle. Every full
/// row lifts the base and stretches the bottle; once the tree is empty the spin dies away.
class Sawmill : public engine::Component {
    GW_COMPONENT(Sawmill, "Sawmill")

  private:
    bool _complete = false;

  public:
    engine::Ref<engine::SceneObject> connectPoint;  ///< where the tree's head and guide rest
    engine::Ref<engine::SceneObject> rotateBase;  ///< the base the placed props become children of
    engine::Ref<engine::ParticleSystem> tornadoParticle;
    engine::Ref<TreeController> vacuum;              ///< the tree being unloaded
    engine::Asset<engine::AudioClip> whoshSound;     ///< played once per placed prop
    engine::Ref<CameraToggle> cam;                   ///< the station's camera
    engine::Ref<engine::SceneObject> camTarget;      ///< marker: tree's tail to bottle's top
    engine::Ref<engine::SplineFollower> camFolower;  ///< set following by the finish act
    engine::Vector2 offset{1, 0.2f};  ///< x: half-width of the sideways scatter; y: height of a row

  private:
    int _countInRow = 5;
    int _currentCountInRow = 0;
    int _row = 0;
    engine::Ref<engine::AutoRotator> _rotator;

  public:
    engine::Ref<engine::SceneObject> bottleUp;  ///< the bottle's top; never stays below the base

  private:
    engine::Ref<engine::SceneObject> _bottle;  // stretched along its local z by each row change

  public:
    /// Couples `vacuum`: stops its guide, glides head and guide onto the connection point in
    /// 0.3 s, and starts the finish act.
    void VacuumConnect(TreeController& vacuum);
    /// Blends to the station's camera in 1.5 s, starts the follower and the tornado, and asks the
    /// tree to hand its props out over 5 s.
    void PlayFinishAct();
    /// Places one handed-out prop in the bottle and counts it into the current row.
    void PropSpawner(Prop& prop);
    /// The tree is empty: from now on the base's spin about y dies away.
    void VacuumComplete();

    /// Row changes so far.
    int Row() const { return _row; }
    /// Props counted in the current row.
    int CurrentCountInRow() const { return _currentCountInRow; }
    /// The tree has handed out its last prop.
    bool Complete() const { return _complete; }

    void Update() override;
    void Describe(engine::Fields& f) override;

  private:
    [[nodiscard]] bool ReadyToCouple(const TreeController& tree);
    void ChangeRow();
    void LiftBottleUp();
    void SlowSpin();
};
