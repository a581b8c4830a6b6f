/*
 * Turns a "Speak" call into a one-shot on the global speaker, with `speaker` choosing the source
 * and the value passed on as volume.
 */
#include "audio/speak_sender.h"

#include "audio/global_speaker.h"
#include "platform/input/input.h"

namespace AppAudio {

void SpeakSender::Describe(engine::Fields& f) {
    f.Add("speaker", speaker).Add("clip", clip);
}

SpeakSender::SpeakSender() {
    RegisterMethod("Speak", [this] { Speak(); });
    engine::Methods<float>::Register(*this, "Speak", [this](float v) { Speak(v); });
}

void SpeakSender::Speak() {
    Speak(1);
}

void SpeakSender::Speak(float value) {
    // Looked up on every call, so no pointer to the speaker is kept between calls.
    GlobalSpeaker& global = GlobalSpeaker::Instance();
    switch (speaker) {
        case Speaker::SFX:
            global.PlayOneShot(clip.ptr, value);
            break;
        case Speaker::UI:
            global.UIPlayOneShot(clip.ptr, value);
            break;
    }
}

}  // namespace AppAudio
