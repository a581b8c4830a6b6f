/*
 * Joins a control's click event to the interface click sound and haptic index 0.
 */
#include "audio/ui_speaker.h"

#include "audio/global_speaker.h"
#include "audio/vibrate_manager.h"
#include "platform/ui/ui.h"

namespace AppAudio {

void UISpeaker::Describe(engine::Fields& f) {
    f.Add("speakElement", speakElement);
}

void UISpeaker::Start() {
    if (speakElement != SpeakElement::Button) return;
    // With no selectable control on the object, nothing is hooked and no error is logged.
    if (engine::Selectable* control = GetComponent<engine::Selectable>())
        control->OnClicked.Add(this, &UISpeaker::OnClick);
}

void UISpeaker::OnClick() {
    GlobalSpeaker::Instance().UIClick();
    VibrateManager::Instance().Vibrate(0);
}

}  // namespace AppAudio
