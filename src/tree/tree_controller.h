#pragma once
// The player's tree: a guide carried along the room's path, a head steered sideways of it by
// the finger, the body laid along the head's trail, the suction box that swallows props, and
// the hand-out of the swallowed props at the finish station. One template; editor-set fields
// are wired there (the `_` ones too, which stay public so that code can build a tree).

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"
#include "platform/spline/spline.h"

class Prop;
class SoundEffector;
class TextUp;
class SplineDrawer;
class TreeDrawer;

namespace engine {
class Animator;
class Collider;
class DebugDraw;
class FingerDragUpdater;
class ParticleSystem;
}  // namespace engine

enum class TreeState { Idle, Move, VacuumProcess };
GW_ENUM_NAMES(TreeState, "Idle", "Move", "VacuumProcess");

class TreeController : public engine::Component {
    GW_COMPONENT(TreeController, "TreeController")

private:
    // Receives each prop handed out at the finish.
    engine::Callback<Prop&> OnUnvacuumProp;

public:
    engine::Asset<const engine::Template> _textUpPreff;  ///< floating score text (a TextUp)
    engine::Ref<engine::FingerDragUpdater> input;       ///< bound to SetDirection; on only in Move

private:
    TreeState _state = TreeState::Idle;

public:
    engine::Ref<engine::Spline> path;  ///< kept for the templates; nothing reads it
    engine::Ref<engine::SplineFollower> follower;  ///< the guide on the room's path
    std::vector<engine::Ref<engine::SplineFollower>> whoosh;  ///< whoosh effects along the tree
    engine::Ref<TreeDrawer> treeDrawer;
    engine::Ref<SplineDrawer> splineDrawer;
    float speed = 2;                             ///< guide speed while moving, world units per second
    engine::Ref<engine::SceneObject> camTarget;  ///< guide plus smoothed offset; the head sits on it
    float delta = 0;                     ///< smoothed sideways offset of the previous step
    engine::Vector3 offsetFolower{0, 0, 0};  ///< requested head offset in the guide's axes (x only)
    engine::Vector3 smothOffset{0, 0, 0};    ///< applied offset, easing toward offsetFolower
    float border = 10;                       ///< kept for the templates; nothing reads it
    engine::Ref<engine::SceneObject> moveModel;  ///< the tail model at the body's rear

private:
    engine::Vector3 _deltaMoveModel{0, 0, 0};

public:
    engine::Ref<engine::SceneObject> endModel;  ///< the head model, where suction happens
    engine::Vector3 _vacuumZoneSize{0, 0, 0};        ///< suction box half extents, head axes, world units
    engine::Vector3 _vacuumZoneOffsetSize{0, 0, 0};  ///< suction box centre from the head, head axes
    engine::LayerMask _vacuumLayer;                  ///< props and townspeople

private:
    engine::Vector3 _deltaEndModel{0, 0, 0};

public:
    engine::Ref<SoundEffector> _soundEffector;
    engine::Ref<engine::Animator> _faceAnimator;  ///< has the bool "Angry"
    engine::Ref<engine::ParticleSystem> _vacuumParticle;
    std::vector<engine::Asset<engine::AudioClip>> _whoshSounds;  ///< one per swallowed prop, at random

private:
    std::vector<engine::Ref<Prop>> _vacuumPropList;
    float _spaceBorder = 0;

public:
    /// Townspeople this close to the head panic, world units.
    static constexpr float kPanicRadius = 30;

    TreeState State() const { return _state; }
    /// Stores the state, then switches input, particles, sound and face (again if unchanged).
    void SetState(TreeState value);
    /// How far the head may leave the guide sideways, world units.
    float SpaceBorder() const { return _spaceBorder; }
    void SetSpaceBorder(float value) { _spaceBorder = value; }
    /// The swallowed props, in swallow order.
    const std::vector<engine::Ref<Prop>>& VacuumPropList() const { return _vacuumPropList; }
    void SetVacuumPropList(std::vector<engine::Ref<Prop>> value) { _vacuumPropList = std::move(value); }
    /// Makes room for `count` swallowed props, so that a swallow adds to the list without allocating.
    void ReserveSwallows(int count) { _vacuumPropList.reserve(static_cast<std::size_t>(std::max(count, 0))); }

    /// Puts the guide on `spline` and adds `callbackFinish` (receives the percent) to its end.
    void InitPath(engine::Spline& spline, std::function<void(double)> callbackFinish);
    /// Shifts the requested sideways offset by `axis.x` (drag units), within ±SpaceBorder.
    void SetDirection(engine::Vector2 axis);
    /// Restarts the first whoosh follower that has covered nine tenths of its run.
    void WhoshWave();
    /// Pulses the tail; `value` (a follower's percent) is ignored.
    void ModelAnimateWhoosh(double value);
    /// Hands the swallowed props to `propCallback` spread over `time` seconds, then calls
    /// `vacuumComplete`; the first hand-out (or, with none, the end) happens inside this call.
    void StartUnvacuumProcess(std::function<void(Prop&)> propCallback, std::function<void()> vacuumComplete,
                              float time);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

private:
    void EnterVacuumProcess();
    void EnterMove();
    void EnterIdle();
    void SetInputEnabled(bool enabled);
    bool HasMovementParts();
    void Move(float speed);
    void Steer(float speed);
    void PlaceHead();
    void DrawBody();
    void FollowTrail();
    void RecordModelPositions();
    engine::Vector3 SuctionBoxCentre() const;
    void ShowSuctionBox(engine::DebugDraw& debug) const;
    void Vacuum();
    void Whosh(Prop& prop);
    void AddToRoomScore(int points);
    void ShowScore(const Prop& prop);
    /// A new score text at `position`, kept for reuse; null (and nothing made) when the template
    /// has no TextUp.
    TextUp* MakeScoreText(engine::Vector3 position);
    void PlayWhoshSound();
    void Panic();
    engine::Sequence Unvacuum(float time, std::function<void()> vacuumComplete);

    bool _ready = false;  // every part the movement step needs was there before the first frame
    // What the suction box and the panic sphere met this frame; kept, so that looking allocates nothing.
    std::vector<engine::Collider*> _vacuumHits, _panicHits;
    // Score texts, made with the level and each played again once it has finished, so that a
    // swallow makes no objects; a burst that finds none free adds one.
    std::vector<engine::Ref<TextUp>> _scoreTexts;
};
