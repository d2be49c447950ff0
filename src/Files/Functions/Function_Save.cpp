// The script functions and actions that save and load games.
#include "Function_Save.h"

#include "../Code/Code_Function.h"
#include "../Code/Code_Value.h"
#include "../Run/Run_Command.h"
#include "../Run/Run_Global.h"

namespace {

#define BUILTIN_ARGS CInstance *, CInstance *, int32_t, RValue &, const RValue *args

// Saving happens at once; loading only between two frames, so that the
// running step and its frame finish on the state they started with.
void F_game_save(BUILTIN_ARGS) { Game_Save(args[0].str); }
void F_game_load(BUILTIN_ARGS) { Game_RequestLoad(args[0].str); }

#undef BUILTIN_ARGS

}  // namespace

void Function_Save_Register() {
  Function_SetHandler("game_save", F_game_save);
  Function_SetHandler("game_load", F_game_load);
  Function_SetHandler("action_save_game", F_game_save);
  Function_SetHandler("action_load_game", F_game_load);
}
