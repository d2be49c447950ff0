// The table of sounds.
#include "Sound_Main.h"

TResourceTable<CSound> Sounds;
