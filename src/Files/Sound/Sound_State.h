// The state this floor keeps for the running game: its sounds, each with
// its player. The runtime replaces it whole to start afresh.
#pragma once

#include "../Support/Support_Table.h"
#include "Sound_Class.h"

struct TSoundState {
  TResourceTable<CSound> sounds;
};

extern TSoundState SoundState;

inline TResourceTable<CSound>& Sounds = SoundState.sounds;
