// The script functions and actions that save and load games.
#include "Function_Save.h"

#include "../Run/Run_Command.h"
#include "../World/Game_State.h"

namespace {

// Saving happens at once; loading only between two frames, so that the
// running step and its frame finish on the state they started with.
void F_game_save(BUILTIN_ARGS) { Game_Save(args[0].str); }
void F_game_load(BUILTIN_ARGS) { Game_RequestLoad(args[0].str); }

constexpr TFunctionBinding kFunctions[] = {
    {"game_save", F_game_save, "saves the game to the file fname"},
    {"game_load", F_game_load, "loads the game saved in the file fname at the end of the step"},
    {"action_save_game", F_game_save, "saves the game to the file fname"},
    {"action_load_game", F_game_load, "loads the game saved in the file fname at the end of the step"},
};

}  // namespace

TFunctionBindings Function_Save_Bindings() { return kFunctions; }
