// The table of paths, and instances following them.
#pragma once

#include "../Support/Support_Table.h"
#include "Path_Class.h"
#include "World_Resources.h"

class CInstance;

constexpr int32_t kPathSectionVersion = 420;

// Moves the instance one step along its path: its position on the path
// advances by its speed (times the speed factor there, over the path scale),
// and hspeed and vspeed are set to the step between the two places turned by
// the path orientation and scaled, the speed itself staying as it was. True
// when the position crossed a whole number (the end-of-path event is due).
// Nothing happens without an existing path of some length.
bool Path_Follow(CInstance& instance);
