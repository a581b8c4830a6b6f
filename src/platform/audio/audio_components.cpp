#include "platform/audio/audio.h"

#include "platform/data/data.h"

namespace engine {

void RegisterAudioComponents() {
    // Content names clips of the process's synthesised set.
    AssetResolvers::Register<AudioClip>([](std::string_view name, std::string& error) {
        ClipPtr clip = Synth::GameClips().Find(name);
        if (!clip) error = "no audio clip named '" + std::string(name) + "'";
        return clip;
    });
    ComponentTypes::Register<AudioSource>();
}

}  // namespace engine
