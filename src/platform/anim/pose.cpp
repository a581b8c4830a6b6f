/*
 * Computes procedural poses from a kind, a time and a speed, keeping no state between calls.
 * EvaluatePose starts with every part at rest and passes the pose to one function per kind, which
 * sets only the parts it moves. Blend mixes two finished poses, part by part, for cross-fades.
 */
#include "platform/anim/pose.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kTau = 6.28318531f;

Quaternion Turn(float x, float y, float z) {
    return Euler(x, y, z);
}
/// A sine of `hz` cycles per second of pose time, shifted by `phase` cycles.
float Swing(float time, float hz, float phase = 0) {
    // At 0.5 cycles per second the sine peaks after half a second: 0.5 * 0.5 is a quarter of a
    // cycle. A phase of 0.25 starts it at that peak.
    return std::sin(kTau * (hz * time + phase));
}

void Breathe(Pose& p, float t) {
    const float b = Swing(t, 0.4f);
    p[Part::Body].scale = {1, 1 + 0.02f * b, 1};
    p[Part::Head].rotation = Turn(2 * b, 0, 0);
    p[Part::ArmL].rotation = Turn(0, 0, -4 - 2 * b);
    p[Part::ArmR].rotation = Turn(0, 0, 4 + 2 * b);
}

void LookAround(Pose& p, float t) {
    Breathe(p, t);
    // Replaces the head rotation Breathe has just set, so the breathing nod is repeated here
    // beside the side-to-side turn.
    p[Part::Head].rotation = Turn(2 * Swing(t, 0.4f), 35 * Swing(t, 0.25f), 0);
}

void Wave(Pose& p, float t) {
    Breathe(p, t);
    // Breathe also sets this arm, so it has to run first. The arm then swings between 130 and 170,
    // twice per second.
    p[Part::ArmR].rotation = Turn(0, 0, 150 + 20 * Swing(t, 2));
}

void Walk(Pose& p, float t, float speed) {
    // Stride size stops growing at speed 1; beyond that only the cycle gets faster, through the
    // time passed in. At speed 0.5 the legs reach 15 instead of 30, and at 0 they hang straight.
    const float a = Clamp01(speed);
    const float w = Swing(t, 0.5f);
    // Each arm swings against the leg on its own side, hence the opposite signs.
    p[Part::LegL].rotation = Turn(-30 * a * w, 0, 0);
    p[Part::LegR].rotation = Turn(30 * a * w, 0, 0);
    p[Part::ArmL].rotation = Turn(25 * a * w, 0, -4);
    p[Part::ArmR].rotation = Turn(-25 * a * w, 0, 4);
    // The absolute value lifts the body twice per cycle, once for each step.
    p[Part::Body].offset = {0, 0.04f * a * std::abs(w), 0};
    p[Part::Body].rotation = Turn(0, 4 * a * w, 0);
}

void Run(Pose& p, float t) {
    const float w = Swing(t, 0.5f);
    // Three times the leg frequency, so the arms flail three times per stride cycle.
    const float flail = Swing(t, 1.5f);
    p[Part::LegL].rotation = Turn(-45 * w, 0, 0);
    p[Part::LegR].rotation = Turn(45 * w, 0, 0);
    p[Part::ArmL].rotation = Turn(-160 + 15 * flail, 0, -15 - 10 * w);
    p[Part::ArmR].rotation = Turn(-160 - 15 * flail, 0, 15 - 10 * w);
    p[Part::Body].offset = {0, 0.06f * std::abs(w), 0};
    p[Part::Body].rotation = Turn(12, 0, 0);
    p[Part::Head].rotation = Turn(-10, 12 * Swing(t, 0.75f), 0);
}

void Cower(Pose& p, float t) {
    const float c = Clamp01(t / 0.25f);  // sinks into the crouch over a quarter second
    // The trembling isn't scaled by the crouch, so it shows from the first moment while the body
    // is still sinking.
    const float tremble = 2 * Swing(t, 9);
    p[Part::Body].offset = {0, -0.15f * c, 0};
    p[Part::Body].scale = {1, 1 - 0.1f * c, 1};
    p[Part::Body].rotation = Turn(20 * c + 0.5f * tremble, 0, 0);
    p[Part::Head].rotation = Turn(25 * c, 0, tremble);
    p[Part::ArmL].rotation = Turn(-130 * c, 0, 30 * c + tremble);
    p[Part::ArmR].rotation = Turn(-130 * c, 0, -30 * c - tremble);
    p[Part::LegL].rotation = Turn(-25 * c, 0, -5 * c);
    p[Part::LegR].rotation = Turn(-25 * c, 0, 5 * c);
}

void Jump(Pose& p, float t) {
    // The tuck is half done at 0.075 seconds, complete at 0.15 and then held for as long as the
    // state lasts.
    const float c = Clamp01(t / 0.15f);
    p[Part::LegL].rotation = Turn(-50 * c, 0, 0);
    p[Part::LegR].rotation = Turn(-40 * c, 0, 0);
    p[Part::ArmL].rotation = Turn(-150 * c, 0, -30 * c);
    p[Part::ArmR].rotation = Turn(-150 * c, 0, 30 * c);
    p[Part::Body].scale = {1, 1 + 0.08f * c, 1};
}

void Parachute(Pose& p, float t) {
    const float sway = Swing(t, 0.4f);
    // Shifted by a quarter cycle against `sway`: one is at its peak as the other crosses zero, so
    // the two legs don't swing in step.
    const float lag = Swing(t, 0.4f, 0.25f);
    p[Part::ArmL].rotation = Turn(-170, 0, -8);
    p[Part::ArmR].rotation = Turn(-170, 0, 8);
    p[Part::LegL].rotation = Turn(12 * sway, 0, -4);
    p[Part::LegR].rotation = Turn(-12 * lag, 0, 4);
    p[Part::Body].rotation = Turn(0, 0, -3 * sway);
    p[Part::Parachute].rotation = Turn(4 * lag, 0, 8 * sway);
}

void FaceCalm(Pose& p, float t) {
    const float untilOpen = 3.2f - std::fmod(t, 3.2f);  // blinks at the end of each period
    // The eyes close and reopen in the last 0.16 seconds of each 3.2. At time 3.12 there are 0.08
    // seconds left, the sine is 1 and the eye height falls to 0.1; outside that window it stays 1.
    const float closed = untilOpen < 0.16f ? std::sin(3.14159265f * untilOpen / 0.16f) : 0;
    p[Part::EyeL].scale = {1, 1 - 0.9f * closed, 1};
    p[Part::EyeR].scale = {1, 1 - 0.9f * closed, 1};
}

void FaceAngry(Pose& p, float t) {
    p[Part::BrowL].rotation = Turn(0, 0, -25);  // inner ends (towards the nose) go down
    p[Part::BrowR].rotation = Turn(0, 0, 25);
    p[Part::BrowL].offset = {0, -0.05f, 0};
    p[Part::BrowR].offset = {0, -0.05f, 0};
    p[Part::EyeL].scale = {1, 0.7f, 1};
    p[Part::EyeR].scale = {1, 0.7f, 1};
    p[Part::Mouth].scale = {1.2f, 1.8f + 0.2f * Swing(t, 3), 1};
}

}  // namespace

Pose EvaluatePose(PoseKind kind, float time, float speed) {
    Pose p;
    // Only walking takes the speed as well, for its stride; for the other kinds it acts solely
    // through the time the caller has scaled. None leaves the rest pose unchanged.
    switch (kind) {
        case PoseKind::None:
            break;
        case PoseKind::Idle:
            Breathe(p, time);
            break;
        case PoseKind::LookAround:
            LookAround(p, time);
            break;
        case PoseKind::Wave:
            Wave(p, time);
            break;
        case PoseKind::Walk:
            Walk(p, time, speed);
            break;
        case PoseKind::Run:
            Run(p, time);
            break;
        case PoseKind::Cower:
            Cower(p, time);
            break;
        case PoseKind::Jump:
            Jump(p, time);
            break;
        case PoseKind::Parachute:
            Parachute(p, time);
            break;
        case PoseKind::FaceCalm:
            FaceCalm(p, time);
            break;
        case PoseKind::FaceAngry:
            FaceAngry(p, time);
            break;
    }
    return p;
}

Pose Blend(const Pose& from, const Pose& to, float t) {
    Pose out;
    // The factor isn't clamped here. The animator blends only while the elapsed time is below the
    // fade's length, which keeps it under 1.
    for (std::size_t i = 0; i < kPartCount; ++i) {
        const PartPose& a = from.parts[i];
        const PartPose& b = to.parts[i];
        out.parts[i] = {Lerp(a.offset, b.offset, t), Slerp(a.rotation, b.rotation, t),
                        Lerp(a.scale, b.scale, t)};
    }
    return out;
}

}  // namespace engine
