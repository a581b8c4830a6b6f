#pragma once
// Transitions: one property of one object (position, rotation, scale, a colour, a volume, a
// pitch, or a relative turn or move) goes from its value when the transition begins to a
// target over a duration of game time, shaped by an easing. Steps chain with joins and
// callbacks (TweenChain); the world's `Tweens` service advances them in Phase::Tweens.
// A transition whose object is destroyed ends silently, and the steps chained behind it with
// it; when a transition begins while an older one of the same property on the same object
// runs, the older one stops writing but still counts as running until its duration is over.
//
//   Tween::LocalScale(head, {1.3f, 1.3f, 0.8f}, 0.1f, Ease::Smooth).Join()
//       .LocalScale(head, {1, 1, 1}, 0.1f, Ease::Smooth).Join()
//       .Then([] { Log::Info("squashed"); });

#include <utility>

#include "platform/tween/ease.h"
#include "platform/tween/tween_chain.h"
#include "platform/tween/tween_property.h"
#include "platform/tween/tweens.h"

namespace engine::Tween {

/// A chain that begins with a world-position transition (see TweenChain).
inline TweenChain Position(Transform& t, Vector3 to, float seconds, Ease ease) {
    return std::move(TweenChain().Position(t, to, seconds, ease));
}
/// A chain that begins with a local-position transition.
inline TweenChain LocalPosition(Transform& t, Vector3 to, float seconds, Ease ease) {
    return std::move(TweenChain().LocalPosition(t, to, seconds, ease));
}
/// A chain that begins with a world-rotation transition.
inline TweenChain Rotation(Transform& t, Quaternion to, float seconds, Ease ease) {
    return std::move(TweenChain().Rotation(t, to, seconds, ease));
}
/// A chain that begins with a local-rotation transition.
inline TweenChain LocalRotation(Transform& t, Quaternion to, float seconds, Ease ease) {
    return std::move(TweenChain().LocalRotation(t, to, seconds, ease));
}
/// A chain that begins with a local-scale transition.
inline TweenChain LocalScale(Transform& t, Vector3 to, float seconds, Ease ease) {
    return std::move(TweenChain().LocalScale(t, to, seconds, ease));
}
/// A chain that begins with a transition of the local scale's x and y.
inline TweenChain LocalScaleXY(Transform& t, Vector2 to, float seconds, Ease ease) {
    return std::move(TweenChain().LocalScaleXY(t, to, seconds, ease));
}
/// A chain that begins with a relative turn by Euler `degrees` about the object's own axes.
inline TweenChain Turn(Transform& t, Vector3 degrees, float seconds, Ease ease) {
    return std::move(TweenChain().Turn(t, degrees, seconds, ease));
}
/// A chain that begins with a relative move by `offset` along the object's own axes.
inline TweenChain Move(Transform& t, Vector3 offset, float seconds, Ease ease) {
    return std::move(TweenChain().Move(t, offset, seconds, ease));
}
/// A chain that begins with a colour transition of `target`.
template <class T>
TweenChain Color(T& target, engine::Color to, float seconds, Ease ease) {
    return std::move(TweenChain().Color(target, to, seconds, ease));
}
/// A chain that begins with a volume transition of `target`.
template <class T>
TweenChain Volume(T& target, float to, float seconds, Ease ease) {
    return std::move(TweenChain().Volume(target, to, seconds, ease));
}
/// A chain that begins with a pitch transition of `target`.
template <class T>
TweenChain Pitch(T& target, float to, float seconds, Ease ease) {
    return std::move(TweenChain().Pitch(target, to, seconds, ease));
}
/// A chain that begins with a transition of any property of `target`.
template <class T, class V>
TweenChain Property(T& target, const TweenProperty<T, V>& property, std::type_identity_t<V> to,
                    float seconds, Ease ease) {
    return std::move(TweenChain().Property(target, property, to, seconds, ease));
}

/// Ends every transition of `t`'s object where it stands, with the steps chained behind them.
void Stop(Transform& t);

}  // namespace engine::Tween
