// The table of sprites.
#include "Sprite_Main.h"
