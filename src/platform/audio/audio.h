#pragma once
// Sound. One AudioDevice per process opens the OpenAL Soft output and owns the game's
// AudioMixer; with no usable output it logs one warning and runs silent, and nothing else
// changes. AudioClips are shared and found by name in an AudioClipRegistry; Synth makes them in
// code. An AudioPlayer plays a main clip and overlapping one-shots through a mixer group; it
// needs a live device, and voices of a device that has closed simply read as gone.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_registry.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/synth.h"
