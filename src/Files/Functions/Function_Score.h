// The highscore functions and actions of game code: adding, clearing and
// reading places, showing the table (with name entry) and drawing it.
#pragma once

#include <cstdint>

#include "../Code/Code_Function.h"

// Enters the score with an empty name when it qualifies, shows the table
// with that entry marked so the player types a name, and stores the name.
// Returns the place of the new entry, -1 when the score did not enter.
int32_t Score_Show(int32_t score);

// highscore_add, highscore_clear, highscore_value, highscore_name,
// highscore_show, highscore_show_ext, draw_highscore and the actions
// action_highscore, action_highscore_show and action_highscore_clear.
TFunctionBindings Score_Bindings();
