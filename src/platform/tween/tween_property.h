#pragma once
// How a transition reads and writes the property it moves. A property is a constant pair of
// plain functions on one target type (a scene object, or a component such as an image or an
// audio source); the constant's address is the property's identity, so "the same kind on the
// same object" is (target, &property).

#include <type_traits>
#include <utility>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace engine {

/// Reads and writes one property of `T` (derived from `Object`); `V` is float, Vector2,
/// Vector3, Vector4, Color or Quaternion (quaternions are interpolated along the shorter arc).
template <class T, class V>
struct TweenProperty {
    V (*get)(T&);
    void (*set)(T&, V);
};

/// The colour that colour transitions move on a `T`; a module makes its type tweenable with one
/// line at global scope: `GW_TWEEN_FIELD(ColorProperty, Image, color);`.
template <class T>
struct ColorProperty;
/// The volume (0..1) that volume transitions move on a `T`.
template <class T>
struct VolumeProperty;
/// The pitch factor that pitch transitions move on a `T`.
template <class T>
struct PitchProperty;

/// Fills the property trait `Trait` for `Type` from its public field (or nested field) `field`.
#define GW_TWEEN_FIELD(Trait, Type, field)                                                  \
    template <>                                                                             \
    struct engine::Trait<Type> {                                                            \
        using Value = std::remove_cvref_t<decltype(std::declval<Type&>().field)>;           \
        static constexpr engine::TweenProperty<Type, Value> value{                          \
            [](Type& t) -> Value { return t.field; }, [](Type& t, Value v) { t.field = v; }}; \
    }

/// The type-erased operations the tween service runs on a transition's target.
struct TweenOps {
    /// The property's current value, packed into four floats.
    Vector4 (*read)(const void* property, Object& target);
    /// Writes the value at `eased` between `from` and `to` (`previous`: the eased value written
    /// last, which relative steps need to apply only the change).
    void (*write)(const void* property, Object& target, const Vector4& from, const Vector4& to,
                  float eased, float previous);
    /// Relative steps add to the value and never stop one another.
    bool relative;
};

namespace tween_detail {

template <class V>
Vector4 Pack(const V& v) {
    if constexpr (std::is_same_v<V, float>) return {v, 0, 0, 0};
    else if constexpr (std::is_same_v<V, Vector2>) return {v.x, v.y, 0, 0};
    else if constexpr (std::is_same_v<V, Vector3>) return {v.x, v.y, v.z, 0};
    else if constexpr (std::is_same_v<V, Vector4>) return v;
    else if constexpr (std::is_same_v<V, Color>) return {v.r, v.g, v.b, v.a};
    else if constexpr (std::is_same_v<V, Quaternion>) return {v.x, v.y, v.z, v.w};
    else static_assert(sizeof(V) == 0, "this value type cannot be tweened");
}

/// The value at `e` from `a` to `b`; `e` may leave [0, 1] (back and elastic overshoot).
template <class V>
V Mix(const Vector4& a, const Vector4& b, float e) {
    if constexpr (std::is_same_v<V, Quaternion>) {
        return glm::slerp(Quaternion(a.w, a.x, a.y, a.z), Quaternion(b.w, b.x, b.y, b.z), e);
    } else {
        const Vector4 m = a + (b - a) * e;
        if constexpr (std::is_same_v<V, float>) return m.x;
        else if constexpr (std::is_same_v<V, Vector2>) return {m.x, m.y};
        else if constexpr (std::is_same_v<V, Vector3>) return {m.x, m.y, m.z};
        else if constexpr (std::is_same_v<V, Vector4>) return m;
        else if constexpr (std::is_same_v<V, Color>) return {m.x, m.y, m.z, m.w};
    }
}

}  // namespace tween_detail

/// The operations of every `TweenProperty<T, V>`.
template <class T, class V>
const TweenOps& OpsFor() {
    static constexpr TweenOps ops{
        [](const void* property, Object& target) {
            const auto& p = *static_cast<const TweenProperty<T, V>*>(property);
            return tween_detail::Pack(p.get(static_cast<T&>(target)));
        },
        [](const void* property, Object& target, const Vector4& from, const Vector4& to, float eased,
           float) {
            const auto& p = *static_cast<const TweenProperty<T, V>*>(property);
            p.set(static_cast<T&>(target), tween_detail::Mix<V>(from, to, eased));
        },
        false};
    return ops;
}

}  // namespace engine
