// Binds the handlers of every function library to the registry.
#include "../Code/Code_Function.h"
#include "Function_File.h"
#include "Function_Math.h"

// One line per function library; each binds its own functions.
void Functions_RegisterAll() {
  Function_Math_Register();
  Function_File_Register();
}
