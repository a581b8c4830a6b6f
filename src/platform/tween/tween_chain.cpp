/*
 * Turns chained calls into steps of the tween service, which then runs them without the chain.
 * Plain values go through get/set pairs, while rotations and relative steps have operations of
 * their own that write a change instead of a value. Between calls the chain carries the last step,
 * its target and the start settings gathered by Join and Delay; creating a step uses those
 * settings up.
 */
#include "platform/tween/tween_chain.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"

namespace engine {
namespace {

// The cast is unchecked: it relies on these operations being added only with `transform.Object()`
// as the target.
Transform& TransformOf(Object& object) { return static_cast<SceneObject&>(object).transform; }

// The address of each constant is its identity, so a world-position and a local-position
// transition on one object do not mute each other.
constexpr TweenProperty<SceneObject, Vector3> kPosition{
    [](SceneObject& o) { return o.transform.Position(); },
    [](SceneObject& o, Vector3 v) { o.transform.SetPosition(v); }};
constexpr TweenProperty<SceneObject, Vector3> kLocalPosition{
    [](SceneObject& o) { return o.transform.LocalPosition(); },
    [](SceneObject& o, Vector3 v) { o.transform.SetLocalPosition(v); }};
constexpr TweenProperty<SceneObject, Vector3> kLocalScale{
    [](SceneObject& o) { return o.transform.LocalScale(); },
    [](SceneObject& o, Vector3 v) { o.transform.SetLocalScale(v); }};
// z is read afresh at each write, so a change made to it meanwhile is kept.
constexpr TweenProperty<SceneObject, Vector2> kLocalScaleXY{
    [](SceneObject& o) { return Vector2(o.transform.LocalScale()); },
    [](SceneObject& o, Vector2 v) { o.transform.SetLocalScale({v.x, v.y, o.transform.LocalScale().z}); }};

// An absolute rotation applies its own change on the parent's side, so a relative turn running
// at the same time (about the object's own axes) keeps its effect; alone, it lands on its target.
void ApplyRotationChange(Quaternion& rotation, const Vector4& from, const Vector4& to, float eased,
                         float previous) {
    using tween_detail::Mix;
    // Takes off the rotation reached at `previous` and puts on the one at `eased`. In a 90 degree
    // transition, going from 0.25 to 0.5 removes 22.5 degrees and applies 45, a net 22.5.
    rotation = Mix<Quaternion>(from, to, eased) * glm::inverse(Mix<Quaternion>(from, to, previous)) * rotation;
}
constexpr TweenOps kRotation{
    [](const void*, Object& o) { return tween_detail::Pack(TransformOf(o).Rotation()); },
    [](const void*, Object& o, const Vector4& from, const Vector4& to, float eased, float previous) {
        Quaternion q = TransformOf(o).Rotation();
        ApplyRotationChange(q, from, to, eased, previous);
        TransformOf(o).SetRotation(q);
    },
    false};
constexpr TweenOps kLocalRotation{
    [](const void*, Object& o) { return tween_detail::Pack(TransformOf(o).LocalRotation()); },
    [](const void*, Object& o, const Vector4& from, const Vector4& to, float eased, float previous) {
        Quaternion q = TransformOf(o).LocalRotation();
        ApplyRotationChange(q, from, to, eased, previous);
        TransformOf(o).SetLocalRotation(q);
    },
    false};

// Relative steps apply only the change of the eased value since their last write, so they add
// up with each other (and turns with absolute rotations).
constexpr TweenOps kTurn{
    [](const void*, Object&) { return Vector4{0}; },
    [](const void*, Object& o, const Vector4&, const Vector4& to, float eased, float previous) {
        const Vector3 degrees(to);
        Transform& t = TransformOf(o);
        // Scaling the angles before building the quaternion keeps full turns: 360 at eased 0.5 is
        // 180 degrees. Undoing the previous partial turn first lets the steps of a turn about
        // several axes multiply out to Euler(degrees).
        const Quaternion step = glm::inverse(Euler(degrees * previous)) * Euler(degrees * eased);
        t.SetLocalRotation(t.LocalRotation() * step);
    },
    true};
constexpr TweenOps kMove{
    [](const void*, Object&) { return Vector4{0}; },
    [](const void*, Object& o, const Vector4&, const Vector4& to, float eased, float previous) {
        Transform& t = TransformOf(o);
        // The offset follows the current rotation, so an object that turns meanwhile moves along a
        // curve. With an offset of 4 on x, going from 0.25 to 0.5 moves it 1 unit.
        t.SetPosition(t.Position() + t.Rotation() * (Vector3(to) * (eased - previous)));
    },
    true};

}  // namespace

TweenChain::TweenChain() : tweens_(&World::Current().Get<Tweens>()) {}

TweenChain& TweenChain::Position(Transform& transform, Vector3 to, float seconds, Ease ease) {
    return Property(transform.Object(), kPosition, to, seconds, ease);
}

TweenChain& TweenChain::LocalPosition(Transform& transform, Vector3 to, float seconds, Ease ease) {
    return Property(transform.Object(), kLocalPosition, to, seconds, ease);
}

TweenChain& TweenChain::Rotation(Transform& transform, Quaternion to, float seconds, Ease ease) {
    return Add(transform.Object(), &kRotation, kRotation, tween_detail::Pack(to), seconds, ease);
}

TweenChain& TweenChain::LocalRotation(Transform& transform, Quaternion to, float seconds, Ease ease) {
    return Add(transform.Object(), &kLocalRotation, kLocalRotation, tween_detail::Pack(to), seconds, ease);
}

TweenChain& TweenChain::LocalScale(Transform& transform, Vector3 to, float seconds, Ease ease) {
    return Property(transform.Object(), kLocalScale, to, seconds, ease);
}

TweenChain& TweenChain::LocalScaleXY(Transform& transform, Vector2 to, float seconds, Ease ease) {
    return Property(transform.Object(), kLocalScaleXY, to, seconds, ease);
}

TweenChain& TweenChain::Turn(Transform& transform, Vector3 degrees, float seconds, Ease ease) {
    return Add(transform.Object(), &kTurn, kTurn, Vector4(degrees, 0), seconds, ease);
}

TweenChain& TweenChain::Move(Transform& transform, Vector3 offset, float seconds, Ease ease) {
    return Add(transform.Object(), &kMove, kMove, Vector4(offset, 0), seconds, ease);
}

// Before any step, `last_` names none and the next step does not wait for another. Delays add up:
// Delay(0.5) then Join(0.2) waits 0.7 seconds after the last step's end.
TweenChain& TweenChain::Join(float delay) {
    next_.after = last_;
    next_.delay += delay;
    return *this;
}

TweenChain& TweenChain::Delay(float seconds) {
    next_.delay += seconds;
    return *this;
}

// With no join or delay pending, the callback runs inside this call. Its guard is the latest
// transition's target; with no transition written yet, it runs unguarded.
TweenChain& TweenChain::Then(std::function<void()> callback) {
    last_ = tweens_->AddCallback(lastTarget_, std::move(callback), TakeStart());
    return *this;
}

bool TweenChain::IsRunning() const { return tweens_->IsRunning(last_); }

TweenChain& TweenChain::Add(Object& target, const void* property, const TweenOps& ops, Vector4 to,
                            float seconds, Ease ease) {
    lastTarget_ = Ref<Object>(&target);
    last_ = tweens_->AddTransition(target, property, ops, to, seconds, ease, TakeStart());
    return *this;
}

// Resetting on use makes a join or delay affect one step only.
TweenStart TweenChain::TakeStart() { return std::exchange(next_, TweenStart{}); }

}  // namespace engine

namespace engine::Tween {

void Stop(Transform& t) { World::Current().Get<Tweens>().Stop(t.Object()); }

}  // namespace engine::Tween
