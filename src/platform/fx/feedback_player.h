#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/data/component_types.h"
#include "platform/fx/particle_system.h"

namespace engine {

/// Swells the local scale of `target` by up to `amount` and lets it swing back to where it
/// was, `swings` half-swings over `duration`. Give it a transform nothing else scales meanwhile.
struct FeedbackPunch {
    Ref<SceneObject> target;
    Vector3 amount{0.3f, 0.3f, 0.3f};  ///< added local scale at the first swing, before decay
    float duration = 0.3f;             ///< seconds
    int swings = 1;
    float delay = 0;  ///< seconds after Play
    void Describe(Fields& f) {
        f.Add("target", target)
            .Add("amount", amount)
            .Add("duration", duration)
            .Add("swings", swings)
            .Add("delay", delay);
    }
};

/// Emits `count` particles from `particles`.
struct FeedbackBurst {
    Ref<ParticleSystem> particles;
    int count = 10;
    float delay = 0;  ///< seconds after Play
    void Describe(Fields& f) {
        f.Add("particles", particles).Add("count", count).Add("delay", delay);
    }
};

/// Plays `clip` once through `source`, over whatever it already plays.
struct FeedbackSound {
    Ref<AudioSource> source;
    Asset<AudioClip> clip;
    float volume = 1;  ///< scale of the source's volume
    float delay = 0;   ///< seconds after Play
    void Describe(Fields& f) {
        f.Add("source", source).Add("clip", clip).Add("volume", volume).Add("delay", delay);
    }
};

/// A prepared set of effects played together, each after its own delay, in game time.
class FeedbackPlayer : public Component {
    GW_COMPONENT(FeedbackPlayer, "FeedbackPlayer")

    std::vector<FeedbackPunch> punches;
    std::vector<FeedbackBurst> bursts;
    std::vector<FeedbackSound> sounds;

    void Describe(Fields& f) override;

    /// Plays every effect from its start; a set still playing is first put back (Stop).
    void Play();
    /// Ends the set: punched targets return to their scale, effects not yet due are dropped.
    void Stop();
    /// Some effect is still due or running.
    bool IsPlaying() const { return playing_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    struct Running {
        Vector3 base{1, 1, 1};  // the punched target's scale when its punch began
        bool begun = false;
        bool done = false;
    };

    void Advance(float seconds);
    bool RunPunch(const FeedbackPunch& punch, Running& run);

    std::vector<Running> punchRuns_;
    std::vector<bool> burstsDone_;
    std::vector<bool> soundsDone_;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace engine
