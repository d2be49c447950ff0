// The script functions and actions that save and load games.
#pragma once

#include "../Code/Code_Function.h"

// game_save, game_load, action_save_game and action_load_game.
TFunctionBindings Function_Save_Bindings();
