// The table of sprites.
#include "Sprite_Main.h"

TResourceTable<CSprite> Sprites;
