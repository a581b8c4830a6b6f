/*
 * Gathers the registration of the audio components in one function; a new component of this group
 * needs its own line there before content files can name it.
 */
#include "audio/speaker_components.h"

#include "audio/global_speaker.h"
#include "audio/local_speaker.h"
#include "audio/speak_sender.h"
#include "audio/ui_speaker.h"
#include "audio/vibrate_manager.h"
#include "platform/data/data.h"

void RegisterSpeakerComponents() {
    engine::ComponentTypes::Register<AppAudio::GlobalSpeaker>();
    engine::ComponentTypes::Register<AppAudio::LocalSpeaker>();
    engine::ComponentTypes::Register<AppAudio::SpeakSender>();
    engine::ComponentTypes::Register<AppAudio::UISpeaker>();
    engine::ComponentTypes::Register<VibrateManager>();
}
