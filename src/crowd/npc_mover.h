#pragma once

#include <vector>

#include "platform/core/core.h"
#include "platform/data/data.h"
#include "platform/math/math.h"

namespace engine {
class DebugDraw;
class Rigidbody;
}  // namespace engine

class NPCAnimatorControler;
class Prop;

enum class NPCState { Idle, Walk, Panic, Fear, Fly };
GW_ENUM_NAMES(NPCState, "Idle", "Walk", "Panic", "Fear", "Fly");

/// A townsperson: strolls between walk points found on the ground around it, runs from the
/// tree's head when told to panic, jumps off edges with a parachute, freezes in front of
/// obstacles, and stops moving by itself once its own Prop is swallowed.
class NPCMover : public engine::Component {
    GW_COMPONENT(NPCMover, "NPCMover")

    float _defaultSpeed = 5;          ///< running speed, units per second; walking uses half
    float _jumpForce = 100;           ///< size of the jump impulse, newton-seconds
    float _pointsRadius = 3;          ///< half-width of the square walk points are sought in, units
    engine::LayerMask _groundMask{};  ///< what counts as ground (walk points, edge check)
    engine::LayerMask _environmentMask{};         ///< what counts as an obstacle for a runner
    engine::Ref<engine::SceneObject> _parachute;  ///< opened on a jump, closed when swallowed

    /// Current state; setting a different one plays a squash.
    NPCState State() const { return _state; }
    void SetState(NPCState value);

    /// Starts or renews the escape from `position` (the tree head's world position); none in Fear.
    void StartPanic(engine::Vector3 position);
    /// Walks on to the next walk point, wrapping to the first; needs walk points.
    void WalkToNextPoint();
    /// Looks for `count` walk points on the ground around the townsperson.
    void SetPoints(int count);
    /// Faces `point` (world position) and walks.
    void WalkToPoint(engine::Vector3 point);
    /// Jumps off an edge and opens the parachute.
    void Jump();
    /// Stops moving by itself: the townsperson has just been swallowed.
    void OnDestroyHandle();

    /// Walk points found so far, world positions in the order found.
    const std::vector<engine::Vector3>& Points() const { return _points; }
    /// Index into Points() of the point being walked to.
    int CurrentPointIndex() const { return _currentPointIndex; }
    /// Current speed along the facing direction, units per second.
    float Speed() const { return _speed; }

    void Describe(engine::Fields& f) override;
    /// Content starts a townsperson Idle.
    void CheckContent(engine::ContentCheck& check) const;
    void Start() override;
    void Update() override;

  private:
    void Fear();
    engine::Sequence Pause(float from, float to);
    void WalkStep();
    /// Whether furniture has kept the walker from gaining on its point for too long.
    bool HeldBack(float distance);
    void PanicStep();
    void ShowWalkAndLook(engine::DebugDraw& debug) const;
    void SetFacing(engine::Vector3 direction);
    void SetBodyVelocity();
    void SleepBody();
    void AnimateWalk(float speed);

    engine::Ref<Prop> prop;
    engine::Vector3 _direction{0, 0, 0};
    engine::Ref<engine::Rigidbody> _rbody;
    float _speed = 0;
    NPCState _state = NPCState::Idle;
    engine::Ref<NPCAnimatorControler> _animatorControler;
    int _currentPointIndex = 0;
    std::vector<engine::Vector3> _points;
    float _lastDistance = 0;  // to the walk point, the frame before
    float _heldFor = 0;       // seconds without headway
};
