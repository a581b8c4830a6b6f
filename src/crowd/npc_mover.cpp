/*
 * Moves a townsperson as a state machine that Update steps once a frame. Idle without points
 * searches the ground, Walk steers from point to point with the Pause sequence in between, and
 * Panic runs straight on until an edge or an obstacle ends it. Facing and _speed are the shared
 * result: WalkStep and PanicStep turn them into the body's velocity. Fly and Fear have no step, so
 * there the body is left to physics.
 */
#include "crowd/npc_mover.h"

#include <cassert>
#include <glm/glm.hpp>

#include "crowd/npc_animator_controler.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "props/missing_list.h"
#include "props/prop.h"

using namespace engine;

namespace {
constexpr Vector3 kDown{0, -1, 0};
constexpr float kArriveDistance = 0.5f;
// A walker gaining less than this share of its speed on its point is held back (by furniture
// between it and the point); held back this long, it gives the point up as if it had arrived.
constexpr float kMinHeadway = 0.2f;
constexpr float kMaxHeldSeconds = 1;
constexpr float kFallLimit = -100;
constexpr float kEyeHeight = 2.5f;  // where a runner looks from, above its feet
constexpr float kLookAhead = 3.5f;  // how far ahead an obstacle frightens a runner
}  // namespace

void NPCMover::SetState(NPCState value) {
    // WalkToPoint asks for Walk on every frame of a walk; without this return the squash would
    // restart each time.
    if (value == _state) return;
    _state = value;
    Tween::LocalScale(transform(), {1.4f, 0.9f, 1.4f}, 0.14f, Ease::Smooth)
        .Join()
        .LocalScale(transform(), {0.9f, 1.3f, 0.9f}, 0.1f, Ease::Smooth)
        .Join()
        .LocalScale(transform(), {1, 1, 1}, 0.1f, Ease::Smooth);
}

void NPCMover::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("_defaultSpeed", _defaultSpeed)
        .Add("_jumpForce", _jumpForce)
        .Add("_pointsRadius", _pointsRadius);
    f.Add("_groundMask", _groundMask)
        .Add("_environmentMask", _environmentMask)
        .Add("_parachute", _parachute);
    f.Add("_state", _state);
}

void NPCMover::CheckContent(ContentCheck& check) const {
    if (_state != NPCState::Idle)
        check.Problem("_state", "a townsperson starts Idle and finds its walk points on the ground itself");
}

// A townsperson whose template lacks a part still walks and runs; the missing part's effect
// is skipped, and one line names the gaps.
void NPCMover::Start() {
    _rbody = GetComponent<Rigidbody>();
    _animatorControler = GetComponent<NPCAnimatorControler>();
    prop = GetComponent<Prop>();
    if (prop) prop->OnDestroy.Add(this, &NPCMover::OnDestroyHandle);
    MissingList missing;
    missing.Note(static_cast<bool>(_rbody), "a Rigidbody");
    missing.Note(static_cast<bool>(_animatorControler), "an NPCAnimatorControler");
    missing.Note(static_cast<bool>(prop), "a Prop");
    missing.Note(static_cast<bool>(_parachute), "_parachute");
    if (!missing.Empty())
        Log::Error("NPCMover '" + gameObject().Path() + "' lacks " + missing.Text());
    if (_state == NPCState::Walk && _points.empty()) {
        // Walk points are found on the ground around the start, never written in content.
        Log::Warning("NPCMover '" + gameObject().Path() + "' starts in Walk without walk points; it looks for them first");
        // Left in Walk, WalkStep would index an empty list. Idle with no points makes Update
        // search first, and the direct assignment plays no squash.
        _state = NPCState::Idle;
    }
}

void NPCMover::Update() {
    // These are separate tests, so a successful search sets Walk and the first step follows in the
    // same frame. A search that finds nothing leaves Idle and an empty list, and is repeated next
    // frame.
    if (_state == NPCState::Idle && _points.empty()) SetPoints(3);
    if (_state == NPCState::Walk) WalkStep();
    if (_state == NPCState::Panic) PanicStep();
    if (transform().Position().y < kFallLimit) world().Destroy(gameObject());
    if (DebugDraw& debug = world().Get<DebugDraw>(); debug.Enabled()) ShowWalkAndLook(debug);
}

// The debug view, in red: a sphere of radius 1 at each walk point and the ray that looks for
// obstacles ahead (PanicStep).
void NPCMover::ShowWalkAndLook(DebugDraw& debug) const {
    const Color red{1, 0, 0, 1};
    for (const Vector3& point : _points) debug.Sphere(point, 1, red);
    const Transform& t = transform();
    const Vector3 eye = t.Position() + kEyeHeight * t.Up();
    debug.Line(eye, eye + kLookAhead * t.Forward(), red);
}

void NPCMover::WalkStep() {
    assert(!_points.empty() && "Walk needs walk points: SetPoints finds them before the walk");
    const Vector3 point = _points[_currentPointIndex];
    WalkToPoint(point);
    SetBodyVelocity();
    const float distance = glm::distance(transform().Position(), point);
    if (distance >= kArriveDistance && !HeldBack(distance)) return;
    // Cleared so that time lost on this point does not count against the next.
    _heldFor = 0;
    // A single point leaves nowhere to walk on to, so the walk ends here. The list is not empty,
    // so Update does not search again.
    if (_points.size() < 2) {
        _speed = 0;
        SleepBody();
        AnimateWalk(0);
        SetState(NPCState::Idle);
    } else {
        StartSequence(Pause(1, 6));
    }
}

bool NPCMover::HeldBack(float distance) {
    // Compares the distance gained this frame with a fifth of what the speed should cover. At the
    // default speed a walk makes 2.5 units per second, so the walker must close in by more than
    // 0.5 units per second. One good frame resets the count.
    const bool gaining = _lastDistance - distance > kMinHeadway * _speed * world().time().DeltaTime();
    _lastDistance = distance;
    _heldFor = gaining ? 0 : _heldFor + world().time().DeltaTime();
    return _heldFor > kMaxHeldSeconds;
}

void NPCMover::PanicStep() {
    // Ends a Pause still waiting from the walk; it would otherwise wake and set Walk in the middle
    // of the escape.
    StopAllSequences();
    SetBodyVelocity();
    const Transform& t = transform();
    const PhysicsWorld& physics = world().Get<PhysicsWorld>();
    const Vector3 eye = t.Position() + kEyeHeight * t.Up();
    // The ray starts 2.5 above the feet and 1 ahead and is 5 long, so for an upright runner ground
    // down to 2.5 below the feet still counts as footing.
    if (!physics.Raycast(eye + t.Forward(), kDown, 5, _groundMask)) {
        Jump();
        SetState(NPCState::Fly);
    }
    if (physics.Raycast(eye, t.Forward(), kLookAhead, _environmentMask)) Fear();
}

void NPCMover::SetPoints(int count) {
    const PhysicsWorld& physics = world().Get<PhysicsWorld>();
    for (int i = 0; i < count; ++i) {
        const float rx = world().random().Range(-_pointsRadius, _pointsRadius);
        const float rz = world().random().Range(-_pointsRadius, _pointsRadius);
        // Starting 2 up and casting 5 down finds ground from 2 above to 3 below the townsperson's
        // position. A miss adds nothing, so fewer than `count` points may result.
        const Vector3 origin = transform().Position() + Vector3(rx, 2, rz);
        if (auto hit = physics.Raycast(origin, kDown, 5, _groundMask))
            _points.push_back(hit->point);
    }
    if (_points.empty()) return;
    SetState(NPCState::Walk);
    _speed = _defaultSpeed * 0.5f;
}

void NPCMover::WalkToNextPoint() {
    assert(!_points.empty() && "a townsperson walks on only between walk points it has found");
    ++_currentPointIndex;
    if (_currentPointIndex >= static_cast<int>(_points.size())) _currentPointIndex = 0;
    WalkToPoint(_points[_currentPointIndex]);
}

void NPCMover::WalkToPoint(Vector3 point) {
    SetFacing(point - transform().Position());
    SetState(NPCState::Walk);
    AnimateWalk(_speed);
}

void NPCMover::StartPanic(Vector3 position) {
    // Fear ends the escape: a new alarm does not set the townsperson running again.
    if (_state == NPCState::Fear) return;
    _direction = transform().Position() - position;
    SetFacing(_direction);
    if (_animatorControler) _animatorControler->StartPanic();
    SetState(NPCState::Panic);
    _speed = _defaultSpeed;
}

void NPCMover::Jump() {
    if (_animatorControler) _animatorControler->Jump();
    const Vector3 forward = transform().Forward();
    // On level facing the default force of 100 gives an impulse of 200 upward and 100 ahead.
    if (_rbody)
        _rbody->AddForce({forward.x * _jumpForce, 2 * _jumpForce, forward.z * _jumpForce},
                         ForceMode::Impulse);
    _speed = 0;
    if (_parachute) Tween::LocalScale(_parachute->transform, {1, 1, 1}, 1, Ease::Back);
}

void NPCMover::OnDestroyHandle() {
    if (_parachute) Tween::LocalScale(_parachute->transform, {0, 0, 0}, 0.3f, Ease::Smooth);
    if (_rbody) world().Destroy(*_rbody);
    SetEnabled(false);
    if (_animatorControler) _animatorControler->SetEnabled(false);
}

void NPCMover::Fear() {
    SetState(NPCState::Fear);
    _speed = 0;
    SleepBody();
    if (_animatorControler) _animatorControler->Fear();
}

Sequence NPCMover::Pause(float from, float to) {
    _speed = 0;
    SleepBody();
    SetState(NPCState::Idle);
    AnimateWalk(0);
    co_await Wait{world().random().Range(from, to)};
    if (_state != NPCState::Walk) co_await NextFrame();
    // _speed is still 0 here, so the animator gets 0; the next WalkStep passes it the walking
    // speed.
    WalkToNextPoint();
    _speed = _defaultSpeed * 0.5f;
}

// A zero direction (standing exactly on the point, or on the head) keeps the facing it has.
void NPCMover::SetFacing(Vector3 direction) {
    if (glm::dot(direction, direction) > 0) transform().SetForward(direction);
}

void NPCMover::SetBodyVelocity() {
    // Replaces the body's velocity, which is why it is called in Walk and Panic but not in Fly,
    // where the jump impulse must carry on.
    if (_rbody) _rbody->SetVelocity(transform().Forward() * _speed);
}

void NPCMover::SleepBody() {
    if (_rbody) _rbody->Sleep();
}

void NPCMover::AnimateWalk(float speed) {
    if (_animatorControler) _animatorControler->Walk(speed);
}
