#pragma once
// Sound on OpenAL Soft. One AudioDevice at a time (the running world's service) owns the output
// and the game's AudioMixer; with no usable output it logs one warning and runs silent, all else
// unchanged. Synth makes the shared AudioClips in code; content names them (Synth::GameClips()).
// An AudioSource component (over the engine-free AudioPlayer) plays a clip and overlapping
// one-shots through a mixer group; voices of a device that has closed read as gone.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_registry.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"

namespace engine {
/// Makes audio sources loadable from content files.
void RegisterAudioComponents();
}  // namespace engine
