#pragma once

#include <functional>
#include <type_traits>

#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace engine {

/// Builds steps on the running world's tweens, in the order they are written. A step begins
/// when it is created, except the one step created right after `Join`, which begins when the
/// step created just before the join has ended (plus the join's delay). A builder is a
/// short-lived value: the steps run on their own whether or not it is kept.
class TweenChain {
public:
    TweenChain();

    /// World position to `to` over `seconds`.
    TweenChain& Position(Transform& transform, Vector3 to, float seconds, Ease ease);
    /// Local position (in the parent's space) to `to` over `seconds`.
    TweenChain& LocalPosition(Transform& transform, Vector3 to, float seconds, Ease ease);
    /// World rotation to `to` over `seconds`; a relative turn running at the same time adds to it.
    TweenChain& Rotation(Transform& transform, Quaternion to, float seconds, Ease ease);
    /// Local rotation to `to` over `seconds`; a relative turn running at the same time adds to it.
    TweenChain& LocalRotation(Transform& transform, Quaternion to, float seconds, Ease ease);
    /// Local scale to `to` over `seconds`.
    TweenChain& LocalScale(Transform& transform, Vector3 to, float seconds, Ease ease);
    /// The x and y of the local scale to `to` over `seconds`; z is left alone.
    TweenChain& LocalScaleXY(Transform& transform, Vector2 to, float seconds, Ease ease);
    /// A relative turn by Euler `degrees` (applied Z, X, Y) about the object's own axes, added to
    /// whatever else turns it; 360 is a full turn.
    TweenChain& Turn(Transform& transform, Vector3 degrees, float seconds, Ease ease);
    /// A relative move by `offset` world units along the object's own axes, added to whatever
    /// else moves it.
    TweenChain& Move(Transform& transform, Vector3 offset, float seconds, Ease ease);
    /// The colour of `target` (any type with a `ColorProperty`) to `to` over `seconds`.
    template <class T>
    TweenChain& Color(T& target, engine::Color to, float seconds, Ease ease) {
        return Property(target, ColorProperty<T>::value, to, seconds, ease);
    }
    /// The volume of `target` (any type with a `VolumeProperty`) to `to` over `seconds`.
    template <class T>
    TweenChain& Volume(T& target, float to, float seconds, Ease ease) {
        return Property(target, VolumeProperty<T>::value, to, seconds, ease);
    }
    /// The pitch of `target` (any type with a `PitchProperty`) to `to` over `seconds`.
    template <class T>
    TweenChain& Pitch(T& target, float to, float seconds, Ease ease) {
        return Property(target, PitchProperty<T>::value, to, seconds, ease);
    }
    /// Any property of `target` to `to` over `seconds`.
    template <class T, class V>
    TweenChain& Property(T& target, const TweenProperty<T, V>& property, std::type_identity_t<V> to,
                         float seconds, Ease ease) {
        return Add(target, &property, OpsFor<T, V>(), tween_detail::Pack(to), seconds, ease);
    }

    /// The next step begins when the last one has ended, `delay` seconds of game time later.
    TweenChain& Join(float delay = 0);
    /// The next step begins `seconds` of game time later than it otherwise would.
    TweenChain& Delay(float seconds);
    /// A callback step: runs `callback` when it begins. It is dropped, unrun, when the object
    /// of the transition written before it has been destroyed.
    TweenChain& Then(std::function<void()> callback);

    /// True while the last step written waits or runs.
    bool IsRunning() const;

private:
    TweenChain& Add(Object& target, const void* property, const TweenOps& ops, Vector4 to,
                    float seconds, Ease ease);
    TweenStart TakeStart();

    Tweens* tweens_;
    TweenStepId last_;
    Ref<Object> lastTarget_;
    TweenStart next_;
};

}  // namespace engine
