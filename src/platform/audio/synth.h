#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_registry.h"

/// The game's sounds, made in code at start-up (there are no sound files). Every clip is mono,
/// within [-1, 1] and the same on every run; effects are at 44.1 kHz, music at 22.05 kHz.
namespace engine::Synth {

/// Soft airy whoosh; each `variant` differs in length, brightness and shape ("whoosh",
/// "whoosh2", ... by variant 0, 1, ...).
ClipPtr Whoosh(int variant);
/// Short bubbly pop of something swallowed ("pop").
ClipPtr Pop();
/// Wooden countdown tick ("tick").
ClipPtr Tick();
/// Bright chord for the start signal ("go").
ClipPtr GoChime();
/// Glassy chime at `pitch` times its base pitch (C6).
ClipPtr StarChime(float pitch, std::string name = "star");
/// Rising arpeggio into a held chord, for a finished level ("finish").
ClipPtr FinishFanfare();
/// Soft interface click ("click").
ClipPtr UiClick();
/// Scatter of bright clinks for a purchase ("coins").
ClipPtr CoinShower();
/// Two quick rising knocks for putting something on ("wear").
ClipPtr PutOn();
/// Two low falling knocks for a tap that cannot be granted ("denied").
ClipPtr Refusal();
/// Seamless two-second loop of the tree's suction ("suction").
ClipPtr Suction();
/// Calm 8-bar loop for the menu ("music_menu"), seamless.
ClipPtr MenuMusic();
/// Livelier 16-bar loop for playing ("music_game"), seamless.
ClipPtr GameplayMusic();

/// Makes every clip above and adds it to `registry`: "whoosh" to "whoosh4", "pop", "tick", "go",
/// "star", "star2", "star3" (rising major triad), "finish", "click", "coins", "wear", "denied",
/// "suction", "music_menu", "music_game".
void AddGameClips(AudioClipRegistry& registry);

/// The process's clips, which content files name: every game clip, made on first use.
AudioClipRegistry& GameClips();

}  // namespace engine::Synth
