#include "audio/global_speaker.h"

#include "platform/core/log.h"

namespace AppAudio {

GW_REGISTER_COMPONENT(GlobalSpeaker);

void GameSoundsData::Describe(engine::Fields& f) {
    f.Add("uiClick", uiClick).Add("finishSessionWin", finishSessionWin).Add("finishSessionLose", finishSessionLose);
    f.Add("itemTake", itemTake).Add("itemQuit", itemQuit).Add("itemUse", itemUse).Add("backgroundMusic", backgroundMusic);
}

void GlobalSpeaker::Describe(engine::Fields& f) {
    f.Add("music", music).Add("sounds", sounds).Add("ballSounds", ballSounds).Add("ui", ui);
    f.Add("soundDistCurve", soundDistCurve).Add("soundsData", soundsData);
}

void GlobalSpeaker::Awake() {
    Singleton<GlobalSpeaker>::Awake();
    Init();
}

void GlobalSpeaker::Init() { cam = engine::Camera::Main(); }

void GlobalSpeaker::UIClick() { ui->PlayOneShot(soundsData.uiClick.ptr); }

void GlobalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip) { sounds->PlayOneShot(audioClip, 1); }

void GlobalSpeaker::PlayOneShot(const engine::ClipPtr& audioClip, float volume) {
    sounds->PlayOneShot(audioClip, volume);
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
    sounds->PlayOneShot(audioClip, soundDistCurve.Evaluate(d) * volume);
}

void GlobalSpeaker::UIPlayOneShot(const engine::ClipPtr& audioClip) { ui->PlayOneShot(audioClip, 1); }

}  // namespace AppAudio
