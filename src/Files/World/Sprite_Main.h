// The table of sprites.
#pragma once

#include "../Support/Support_Table.h"
#include "Sprite_Class.h"
#include "World_Resources.h"

constexpr int32_t kSpriteSectionVersion = 400;
