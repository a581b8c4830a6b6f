#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/data/fields.h"
#include "platform/math/math.h"

namespace engine {

/// The model parts a procedural pose moves, found by object name below the animator. Limbs
/// pivot where they join the body and hang along -Y; face parts sit on the face's front.
enum class Part { Body, Head, ArmL, ArmR, LegL, LegR, Parachute, EyeL, EyeR, Mouth, BrowL, BrowR };
inline constexpr std::size_t kPartCount = 12;
inline constexpr std::array<std::string_view, kPartCount> kPartNames = {
    "Body",      "Head", "ArmL", "ArmR",  "LegL",  "LegR",
    "Parachute", "EyeL", "EyeR", "Mouth", "BrowL", "BrowR"};

/// The procedural motions a state can play.
enum class PoseKind {
    None,        ///< every part at rest
    Idle,        ///< breathing
    LookAround,  ///< breathing while the head turns from side to side
    Wave,        ///< breathing with the right arm waving overhead
    Walk,        ///< walk cycle; stride and swing grow with the speed
    Run,         ///< panicked run with both arms flailing overhead
    Cower,       ///< crouched and trembling, arms over the head
    Jump,        ///< legs tucked, arms thrown up
    Parachute,   ///< hanging from the straps, legs dangling, the canopy swaying
    FaceCalm,    ///< open eyes that blink now and then
    FaceAngry,   ///< brows pulled down, eyes narrowed, mouth wide open
};

/// A part's offset from its rest placement: moved by `offset` (parent space), turned by
/// `rotation` after its rest rotation, and scaled by `scale` times its rest scale.
struct PartPose {
    Vector3 offset{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

struct Pose {
    std::array<PartPose, kPartCount> parts;
    PartPose& operator[](Part p) { return parts[static_cast<std::size_t>(p)]; }
    const PartPose& operator[](Part p) const { return parts[static_cast<std::size_t>(p)]; }
};

/// The pose of `kind` at `time` seconds into its cycle, played at `speed` (cycle rate and, for
/// walking, stride size; 1 is the normal rate).
Pose EvaluatePose(PoseKind kind, float time, float speed);
/// `from` moved towards `to` by `t` in [0, 1]: offsets and scales linearly, rotations by slerp.
Pose Blend(const Pose& from, const Pose& to, float t);

}  // namespace engine

GW_ENUM_NAMES(engine::PoseKind, "None", "Idle", "LookAround", "Wave", "Walk", "Run", "Cower",
              "Jump", "Parachute", "FaceCalm", "FaceAngry");
