// Binds the handlers of every function library to the registry.
#include "../Code/Code_Function.h"
#include "../Run/Run_Variables.h"
#include "Function_File.h"
#include "Function_Game.h"
#include "Function_Math.h"
#include "Function_Save.h"

// One line per function library; each binds its own functions.
void Functions_RegisterAll() {
  Function_Math_Register();
  Function_File_Register();
  Function_Game_Register();
  Function_Save_Register();
  Variables_Register();
}
