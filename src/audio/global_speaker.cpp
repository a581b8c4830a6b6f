/*
 * Routes each sound request to one of the held audio sources and plays it there as a one-shot. The
 * play methods differ only in the source they pick and the volume they work out; they all end in
 * OneShot, which asks Source for the audio source and drops the sound when it is unset. Positioned
 * sounds first scale their volume by the distance to the camera that Awake caches, so they alone
 * need a camera.
 */
#include "audio/global_speaker.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/render/render.h"

namespace AppAudio {

void GameSoundsData::Describe(engine::Fields& f) {
    f.Add("uiClick", uiClick).Add("finishSessionWin", finishSessionWin).Add("finishSessionLose", finishSessionLose);
    f.Add("itemTake", itemTake).Add("itemQuit", itemQuit).Add("itemUse", itemUse).Add("backgroundMusic", backgroundMusic);
}

void GlobalSpeaker::Describe(engine::Fields& f) {
    f.Require("music", music).Require("sounds", sounds).Add("ballSounds", ballSounds).Require("ui", ui);
    f.Add("soundDistCurve", soundDistCurve).Add("soundsData", soundsData);
}

void GlobalSpeaker::Awake() {
    Singleton<GlobalSpeaker>::Awake();
    // The camera is looked up once here, so distances are measured from it until Init runs again.
    Init();
}

// A cyan wire sphere about the camera, as far out as the distance curve reaches.
void GlobalSpeaker::Update() {
    engine::DebugDraw& debug = world().Get<engine::DebugDraw>();
    // The empty-curve test must stay ahead of Keys().back(), which needs at least one key.
    if (!debug.Enabled() || !cam || soundDistCurve.Keys().empty()) return;
    debug.Sphere(cam->transform().Position(), soundDistCurve.Keys().back().time, engine::Color{0, 1, 1, 1});
}

void GlobalSpeaker::Init() { cam = engine::Camera::Main(); }

void GlobalSpeaker::UIClick() { OneShot(ui, "ui", soundsData.uiClick.ptr, 1); }

void GlobalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip) { OneShot(sounds, "sounds", audioClip, 1); }

void GlobalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip, float volume) {
    OneShot(sounds, "sounds", audioClip, volume);
}

void GlobalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip, engine::Vector3 soundPos) {
    PlayOneShot(audioClip, soundPos, 1);
}

void GlobalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip, engine::Vector3 soundPos, float volume) {
    if (!cam) {
        engine::Log::Warning("Singleton lost cam (" + gameObject().Path() + ")");
        return;
    }
    const float d = glm::distance(cam->transform().Position(), soundPos);
    // The curve takes the distance as its time: a sound at (3, 0, 4) from a camera at the origin
    // reads the curve at 5, and a value of 0.5 there with volume 0.8 plays at 0.4.
    OneShot(sounds, "sounds", audioClip, soundDistCurve.Evaluate(d) * volume);
}

void GlobalSpeaker::UIPlayOneShot(const engine::ClipPtr& audioClip) { UIPlayOneShot(audioClip, 1); }

void GlobalSpeaker::UIPlayOneShot(const engine::ClipPtr& audioClip, float volume) { OneShot(ui, "ui", audioClip, volume); }

engine::AudioSource* GlobalSpeaker::Music() { return Source(music, "music"); }

engine::AudioSource* GlobalSpeaker::Source(const engine::Ref<engine::AudioSource>& source, const char* name) {
    if (source) return source.Get();
    // The list holds strings, so names match by text and not by pointer, and each missing source
    // is logged once per speaker.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.emplace_back(name);
        engine::Log::Error("GlobalSpeaker '" + gameObject().Path() + "' has no '" + name + "' source; its sounds are silent");
    }
    return nullptr;
}

void GlobalSpeaker::OneShot(const engine::Ref<engine::AudioSource>& source, const char* name,
                            const engine::ClipPtr& clip, float volume) {
    if (engine::AudioSource* playing = Source(source, name)) playing->PlayOneShot(clip, volume);
}

}  // namespace AppAudio
