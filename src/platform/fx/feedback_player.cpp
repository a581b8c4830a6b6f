/*
 * Runs a set of scale punches, bursts and sounds off one clock. Play resets the state of each
 * effect and takes a first step of zero seconds, Update then adds game time through Advance, and
 * the set plays until no effect is pending. The state vectors match the effect lists by index, so
 * those lists must keep their sizes while a set plays.
 */
#include "platform/fx/feedback_player.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

void FeedbackPlayer::Describe(Fields& f) {
    Component::Describe(f);
    f.Add("punches", punches).Add("bursts", bursts).Add("sounds", sounds);
}

// What a play needs is taken with the level, so that a play allocates nothing.
void FeedbackPlayer::Awake() {
    punchRuns_.reserve(punches.size());
    burstsDone_.reserve(bursts.size());
    soundsDone_.reserve(sounds.size());
    for (const FeedbackBurst& burst : bursts) {
        if (ParticleSystem* particles = burst.particles.Get()) particles->MakeRoomFor(burst.count);
    }
}

void FeedbackPlayer::Play() {
    if (!IsActiveAndEnabled()) return;
    // Scales are put back first; otherwise a replay in mid-punch would record the swollen scale as
    // its base.
    Stop();
    punchRuns_.assign(punches.size(), {});
    burstsDone_.assign(bursts.size(), false);
    soundsDone_.assign(sounds.size(), false);
    elapsed_ = 0;
    playing_ = true;
    // Effects without a delay start inside this call, not at the next Update.
    Advance(0);
}

void FeedbackPlayer::Stop() {
    for (std::size_t i = 0; i < punchRuns_.size(); ++i) {
        Running& run = punchRuns_[i];
        SceneObject* target = punches[i].target.Get();
        // A punch that has not begun still holds the default base, and writing that would force
        // its target to scale 1.
        if (run.begun && !run.done && target) target->transform.SetLocalScale(run.base);
        run.done = true;
    }
    playing_ = false;
}

void FeedbackPlayer::Update() {
    if (playing_) Advance(world().time().DeltaTime());
}

void FeedbackPlayer::OnDisable() {
    Stop();
}

void FeedbackPlayer::Advance(float seconds) {
    elapsed_ += seconds;
    bool pending = false;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (burstsDone_[i]) continue;
        if (elapsed_ < bursts[i].delay) {
            pending = true;
            continue;
        }
        // Marked even when the particle system is gone, so the burst is dropped instead of keeping
        // the set pending.
        burstsDone_[i] = true;
        if (ParticleSystem* particles = bursts[i].particles.Get()) particles->Emit(bursts[i].count);
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (soundsDone_[i]) continue;
        if (elapsed_ < sounds[i].delay) {
            pending = true;
            continue;
        }
        soundsDone_[i] = true;
        AudioSource* source = sounds[i].source.Get();
        if (source && sounds[i].clip) {
            source->PlayOneShot(sounds[i].clip.ptr, sounds[i].volume);
        } else {
            Log::Warning("FX: sound " + std::to_string(i) + " of the feedback player on '" +
                         gameObject().Path() + "' has no source or no clip; it is skipped");
        }
    }
    // The |= operator does not short-circuit, so each punch advances even when pending is already
    // true.
    for (std::size_t i = 0; i < punches.size(); ++i) pending |= RunPunch(punches[i], punchRuns_[i]);
    playing_ = pending;
}

// True while the punch still has to run.
bool FeedbackPlayer::RunPunch(const FeedbackPunch& punch, Running& run) {
    if (run.done) return false;
    if (elapsed_ < punch.delay) return true;
    SceneObject* target = punch.target.Get();
    if (!target) {
        run.done = true;
        return false;
    }
    Transform& t = target->transform;
    if (!run.begun) {
        run.base = t.LocalScale();
        run.begun = true;
    }
    // A duration of zero or less gives u = 1, which ends the punch in its first step without a
    // swing.
    const float u = punch.duration > 0 ? Clamp01((elapsed_ - punch.delay) / punch.duration) : 1;
    // With one swing, u = 0.5 gives sin(pi / 2) * 0.5 = 0.5, so an amount of 0.3 adds 0.15 to the
    // scale.
    const float swing = std::sin(3.14159265f * static_cast<float>(punch.swings) * u) * (1 - u);
    t.SetLocalScale(u < 1 ? run.base + punch.amount * swing : run.base);
    run.done = u >= 1;
    return !run.done;
}

}  // namespace engine
