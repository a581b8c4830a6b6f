/*
 * Runs transitions and callbacks as steps in a pool of reusable slots. A new step is parked behind
 * its predecessor, waits out a delay or begins at once; each frame Advance moves the clocks,
 * writes eased values and hands leftover time to the joined step. Ending a step frees its slot and
 * changes its generation, so ids held elsewhere go stale. Adding a step can relocate the pool, so
 * references into it must not be used across such a call.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cassert>

#include "platform/core/world.h"

namespace engine {
namespace {
// Frame steps are summed in floats; a step that ends "on" a frame must not slip to the next one.
constexpr float kEpsilon = 1e-5f;
}  // namespace

Tweens::Tweens(World& world) {
    // Room for a busy level's transitions at once, so that starting one in play never allocates.
    constexpr std::size_t kStepsAhead = 256;
    steps_.reserve(kStepsAhead);
    callbacks_.reserve(kStepsAhead);
    free_.reserve(kStepsAhead);
    world.AddHook(Phase::Tweens, [this, &world] { Advance(world.time().DeltaTime()); });
}

TweenStepId Tweens::AddTransition(Object& target, const void* property, const TweenOps& ops,
                                  Vector4 to, float seconds, Ease ease, TweenStart start) {
    assert(seconds >= 0 && "a transition cannot last a negative time");
    const std::uint32_t i = Allocate();
    Step& s = steps_[i];
    s.target = Ref<Object>(&target);
    s.property = property;
    s.ops = &ops;
    s.to = to;
    s.duration = seconds;
    s.ease = ease;
    s.guarded = false;
    return Place(i, start);
}

TweenStepId Tweens::AddCallback(Ref<Object> guard, std::function<void()> callback, TweenStart start) {
    const std::uint32_t i = Allocate();
    Step& s = steps_[i];
    // A guard that was destroyed and one never given both yield a null target later, so the
    // difference is recorded now.
    s.guarded = !(guard == Ref<Object>());
    s.target = guard;
    s.property = nullptr;
    s.ops = nullptr;
    s.duration = 0;
    callbacks_[i] = std::move(callback);
    return Place(i, start);
}

void Tweens::Advance(float seconds) {
    ++frame_;
    // Steps appended by a callback lie beyond `count`, and reused slots carry this frame's stamp,
    // so neither is advanced here. The stamp also skips a joined step its predecessor's end has
    // already moved.
    const auto count = static_cast<std::uint32_t>(steps_.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        if (steps_[i].state != State::Free && steps_[i].stamp != frame_) AdvanceStep(i, seconds);
    }
}

void Tweens::Stop(const Object& target) {
    for (std::uint32_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].state != State::Free && steps_[i].target.Get() == &target) Kill(i);
    }
}

bool Tweens::IsRunning(TweenStepId id) const { return Find(id) != nullptr; }

std::uint32_t Tweens::Allocate() {
    if (!free_.empty()) {
        const std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    steps_.emplace_back();
    callbacks_.emplace_back();
    free_.reserve(steps_.capacity());  // releasing never allocates, even when every step ends at once
    return static_cast<std::uint32_t>(steps_.size() - 1);
}

TweenStepId Tweens::Place(std::uint32_t index, TweenStart start) {
    Step& s = steps_[index];
    s.stamp = frame_;  // a step created inside Advance waits for the next one
    s.delay = start.delay;
    s.next = {};
    s.muted = false;
    s.elapsed = 0;
    s.eased = 0;
    ++live_;
    const TweenStepId id{index, s.generation};
    // A predecessor that has already ended is not found, so the step then starts now, after its
    // own delay.
    if (Step* before = Find(start.after)) {
        assert(before->next.generation == 0 && "only one step follows a join");
        s.state = State::Pending;
        before->next = id;
        return id;
    }
    s.state = State::Delayed;
    if (start.delay > kEpsilon) {
        s.elapsed = -start.delay;
        return id;
    }
    Begin(index, 0);
    return id;
}

Tweens::Step* Tweens::Find(TweenStepId id) {
    return const_cast<Step*>(static_cast<const Tweens*>(this)->Find(id));
}

const Tweens::Step* Tweens::Find(TweenStepId id) const {
    if (id.generation == 0 || id.index >= steps_.size()) return nullptr;
    const Step& s = steps_[id.index];
    return s.generation == id.generation && s.state != State::Free ? &s : nullptr;
}

void Tweens::AdvanceStep(std::uint32_t index, float seconds) {
    Step& s = steps_[index];
    s.stamp = frame_;
    if (s.state == State::Delayed) {
        // The clock counts up from minus the delay. With a 0.25 second delay and 0.1 second frames
        // it reads -0.15, -0.05, then 0.05, so the step begins on the third frame and runs 0.05 of
        // it.
        s.elapsed += seconds;
        if (s.elapsed < -kEpsilon) return;
        seconds = std::max(0.0f, s.elapsed);  // the part of this frame after the wait
        s.elapsed = 0;
        if (!Begin(index, seconds)) return;
    }
    if (steps_[index].state == State::Running) Run(index, seconds);
}

bool Tweens::Begin(std::uint32_t index, float leftover) {
    Step& s = steps_[index];
    Object* target = s.target.Get();
    if (!target && (s.ops || s.guarded)) {
        Kill(index);
        return false;
    }
    if (!s.ops) {
        // Moved out first, because steps added by the callback may grow the vector and relocate
        // the function being run.
        std::function<void()> callback = std::move(callbacks_[index]);
        callbacks_[index] = nullptr;
        if (callback) callback();  // may add steps: `s` is not used after this
        Finish(index, leftover);
        return false;
    }
    // Read at begin, not at creation, so a joined step starts from wherever its predecessor left
    // the value.
    s.from = s.ops->read(s.property, *target);
    s.state = State::Running;
    if (!s.ops->relative) MuteOlder(index);
    return true;
}

void Tweens::Run(std::uint32_t index, float seconds) {
    Step& s = steps_[index];
    Object* target = s.target.Get();
    if (!target) {
        Kill(index);
        return;
    }
    s.elapsed += seconds;
    const bool done = s.elapsed >= s.duration - kEpsilon;
    // Passing exactly 1 on the last frame lands on the target and avoids dividing by a zero
    // duration.
    const float eased = EaseAt(s.ease, done ? 1.0f : s.elapsed / s.duration);
    if (!s.muted) s.ops->write(s.property, *target, s.from, s.to, eased, s.eased);
    s.eased = eased;
    if (done) Finish(index, std::max(0.0f, s.elapsed - s.duration));
}

// Leftover time keeps chains from drifting by frames: a 0.3 second step that ends at 0.32 hands on
// 0.02, so a successor with a 0.1 second delay has 0.08 left to wait.
void Tweens::Finish(std::uint32_t index, float leftover) {
    const TweenStepId next = steps_[index].next;
    Release(index);
    Step* n = Find(next);
    if (!n) return;
    n->state = State::Delayed;
    n->elapsed = -n->delay;
    AdvanceStep(next.index, leftover);
}

// Successors go too, even those moving other objects, since a pending step begins only when its
// predecessor finishes.
void Tweens::Kill(std::uint32_t index) {
    const TweenStepId next = steps_[index].next;
    Release(index);
    if (Find(next)) Kill(next.index);
}

void Tweens::Release(std::uint32_t index) {
    Step& s = steps_[index];
    s.state = State::Free;
    s.target = {};
    // Generation 0 means no step, so wrap-around skips it.
    if (++s.generation == 0) s.generation = 1;
    callbacks_[index] = nullptr;
    free_.push_back(index);
    --live_;
}

void Tweens::MuteOlder(std::uint32_t index) {
    const Step& s = steps_[index];
    for (Step& other : steps_) {
        if (&other == &s || other.state != State::Running || other.property != s.property) continue;
        if (other.target == s.target) other.muted = true;
    }
}

}  // namespace engine
