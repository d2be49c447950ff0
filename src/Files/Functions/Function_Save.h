// The script functions and actions that save and load games.
#pragma once

// Binds game_save, game_load, action_save_game and action_load_game.
void Function_Save_Register();
