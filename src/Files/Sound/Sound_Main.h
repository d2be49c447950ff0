// The table of sounds.
#pragma once

#include "../Support/Support_Table.h"
#include "Sound_Class.h"

constexpr int32_t kSoundSectionVersion = 400;
extern TResourceTable<CSound> Sounds;
