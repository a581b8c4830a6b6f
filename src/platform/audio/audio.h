#pragma once
// Sound. One AudioDevice at a time (the running world's service) opens the OpenAL Soft output
// and owns the game's AudioMixer; with no usable output it logs one warning and runs silent, and
// nothing else changes. AudioClips are shared and found by name (Synth::GameClips(), which
// content files name); Synth makes them in code. An AudioSource component (over the engine-free
// AudioPlayer) plays a clip and overlapping one-shots through a mixer group; voices of a device
// that has closed simply read as gone.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_registry.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
