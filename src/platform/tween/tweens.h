#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_property.h"

namespace engine {

/// Names one step (transition or callback) of the tween service; stale once the step has ended.
struct TweenStepId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0: no step
};

/// When a new step begins: at once, or after `after` has ended; then `delay` seconds later.
struct TweenStart {
    TweenStepId after;
    float delay = 0;
};

/// The world's transitions, advanced once per frame in Phase::Tweens by the frame's game time.
/// Steps live in a pool that is reused, so a running set allocates nothing per frame. Beginning a
/// transition looks through the running ones once, for the overlap rule.
class Tweens : public Service {
public:
    explicit Tweens(World& world);

    /// Adds a transition of `property` on `target` to `to` (packed) over `seconds`.
    TweenStepId AddTransition(Object& target, const void* property, const TweenOps& ops, Vector4 to,
                              float seconds, Ease ease, TweenStart start);
    /// Adds a callback step; it is dropped unseen when `guard` (if given) has been destroyed.
    TweenStepId AddCallback(Ref<Object> guard, std::function<void()> callback, TweenStart start);
    /// Advances every step by `seconds` of game time.
    void Advance(float seconds);
    /// Ends, where they stand, every step that moves `target` or is guarded by it, with the
    /// steps chained behind them; nothing more is written and no callback of theirs runs.
    void Stop(const Object& target);

    /// True while the step waits to begin or runs (a stopped-out transition runs to its end).
    bool IsRunning(TweenStepId id) const;
    /// Steps waiting or running.
    int Count() const { return live_; }

private:
    enum class State : std::uint8_t { Free, Pending, Delayed, Running };
    struct Step {
        Ref<Object> target;                // the object moved, or the callback's guard
        const void* property = nullptr;    // identity of the property; null for callbacks
        const TweenOps* ops = nullptr;     // null for callbacks
        Vector4 from{0}, to{0};
        float duration = 0;
        float elapsed = 0;  // seconds since it began; negative while a delay runs
        float eased = 0;    // the eased value written last
        float delay = 0;    // wait between the predecessor's end and this step's begin
        TweenStepId next;   // the step created right after a join behind this one
        std::uint32_t generation = 1;
        std::uint32_t stamp = 0;  // the last Advance that moved this step
        Ease ease = Ease::Linear;
        State state = State::Free;
        bool muted = false;    // stopped by a newer transition of the same kind
        bool guarded = false;  // a callback step with a guard
    };

    std::uint32_t Allocate();
    TweenStepId Place(std::uint32_t index, TweenStart start);
    Step* Find(TweenStepId id);
    const Step* Find(TweenStepId id) const;
    void AdvanceStep(std::uint32_t index, float seconds);
    bool Begin(std::uint32_t index, float leftover);
    void Run(std::uint32_t index, float seconds);
    void Finish(std::uint32_t index, float leftover);
    void Kill(std::uint32_t index);
    void Release(std::uint32_t index);
    void MuteOlder(std::uint32_t index);

    std::vector<Step> steps_;
    std::vector<std::function<void()>> callbacks_;  // beside steps_, for callback steps
    std::vector<std::uint32_t> free_;
    std::uint32_t frame_ = 0;
    int live_ = 0;
};

}  // namespace engine
