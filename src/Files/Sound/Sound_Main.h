// The table of sounds, and what is done to all of them at once.
#pragma once

#include <string>

#include "../Support/Support_Table.h"
#include "Sound_Class.h"
#include "Sound_State.h"

constexpr int32_t kSoundSectionVersion = 400;

// The "Preparing sounds" step: starts the audio device and writes every
// sound's data to a temporary file, making the players that are not
// load-on-use.
void Sounds_PrepareAll();
// A new sound from a file, named "__newsound" + its number; -1 (and the
// table as it was) when the file does not exist.
int32_t Sounds_Add(const std::string& file, int32_t buffers, bool effects, bool loadOnUse);
// Replaces an existing sound with a file; false when the number does not
// exist or the file does not (the sound then stays empty).
bool Sounds_Replace(int32_t n, const std::string& file, int32_t buffers, bool effects, bool loadOnUse);
// Frees a sound and its player, leaving its number empty.
bool Sounds_Delete(int32_t n);
// Stops every playing sound of kind 1: one background music at a time.
void Sounds_StopAllMusic();
void Sounds_StopAll();
// Plays a sound as the play functions and the action do: a background music
// first stops the others.
void Sounds_Play(int32_t n, bool loop);
// At room changes and on discard_all: load-on-use sounds that are not
// playing let go of their players.
void Sounds_ReleaseIdle();
// Once a frame: the mixer catches up with the game clock and the media
// players' loop timers are served.
void Sounds_Poll();
