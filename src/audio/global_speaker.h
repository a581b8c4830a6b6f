#pragma once
// Every sound of the game goes through the audio sources held here: music, effects, interface
// sounds (and one spare). Gameplay fires one-shots on them; world sounds can fade with their
// distance from the main camera through an editor-set curve.

#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "platform/audio/audio.h"
#include "platform/data/data.h"
#include "platform/math/math.h"
#include "platform/render/render.h"

namespace AppAudio {

/// The clip table of the game.
struct GameSoundsData {
    engine::Asset<engine::AudioClip> uiClick, finishSessionWin, finishSessionLose, itemTake, itemQuit,
        itemUse, backgroundMusic;
    void Describe(engine::Fields& f);
};

class GlobalSpeaker : public Singleton<GlobalSpeaker> {
    GW_COMPONENT(GlobalSpeaker, "AppAudio.GlobalSpeaker")

    /// A one-shot waiting to be played later; kept for timed speech, nothing queues one yet.
    struct DelaySpeak {
        float saveTime = 0;
        float delay = 0;
        engine::ClipPtr clip;
    };

    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sounds;
    /// A spare source; nothing plays on it.
    engine::Ref<engine::AudioSource> ballSounds;
    engine::Ref<engine::AudioSource> ui;
    GameSoundsData soundsData;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    /// Shows where positioned sounds fade out to the debug view (nothing else happens per frame).
    void Update() override;

    /// Takes the main camera again.
    void Init();
    /// The interface click on `ui`.
    void UIClick();
    void PlayOneShot(const engine::ClipPtr& audioClip);
    void PlayOneShot(const engine::ClipPtr& audioClip, float volume);
    /// A one-shot on `sounds` at the distance curve's value for `soundPos` (world units from the camera).
    void PlayOneShot(const engine::ClipPtr& audioClip, engine::Vector3 soundPos);
    void PlayOneShot(const engine::ClipPtr& audioClip, engine::Vector3 soundPos, float volume);
    void UIPlayOneShot(const engine::ClipPtr& audioClip);
    /// A one-shot on `ui` at `volume` (0..1) times the source's volume.
    void UIPlayOneShot(const engine::ClipPtr& audioClip, float volume);
    /// The music source, or null (with one error line for the run) when the scene set none.
    engine::AudioSource* Music();

private:
    // A source left unset in the scene plays nothing; one error line names it.
    engine::AudioSource* Source(const engine::Ref<engine::AudioSource>& source, const char* name);
    void OneShot(const engine::Ref<engine::AudioSource>& source, const char* name,
                 const engine::ClipPtr& clip, float volume);

    engine::AnimationCurve soundDistCurve;
    engine::Ref<engine::Camera> cam;
    std::vector<DelaySpeak> delaySpeaks;
    std::vector<std::string> reportedMissing_;
};

}  // namespace AppAudio
