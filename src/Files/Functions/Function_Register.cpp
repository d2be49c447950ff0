// The function libraries, and binding all of them to the registry.
#include "../Code/Code_ExecString.h"
#include "../Code/Code_Function.h"
#include "../Run/Run_Variables.h"
#include "Function_Action.h"
#include "Function_ActionCollision.h"
#include "Function_External.h"
#include "Function_File.h"
#include "Function_Game.h"
#include "Function_Graphics.h"
#include "Function_Interaction.h"
#include "Function_Math.h"
#include "Function_Misc.h"
#include "Function_Resource.h"
#include "Function_Save.h"
#include "Function_Score.h"
#include "Function_Sound.h"

// One line per library; each declares its table next to its handlers.
std::span<const TFunctionLibrary> Functions_Libraries() {
  static const TFunctionLibrary kLibraries[] = {
      {"language", Code_ExecuteBindings()},
      {"math", Function_Math_Bindings()},
      {"file", Function_File_Bindings()},
      {"game", Function_Game_Bindings()},
      {"save", Function_Save_Bindings()},
      {"misc", Function_Misc_Bindings()},
      {"external", Function_External_Bindings()},
      {"sound", Function_Sound_Bindings()},
      {"highscores", Score_Bindings()},
      {"action", Function_Action_Bindings()},
      {"resource", Function_Resource_Bindings()},
      {"collision", Function_ActionCollision_Bindings()},
      {"interaction", Function_Interaction_Bindings()},
      {"graphics", Function_Graphics_Bindings()},
  };
  return kLibraries;
}

std::string Functions_RegisterAll() {
  std::string problems = Functions_Register(Functions_Libraries());
  std::string variables = Variables_Register();
  if (!variables.empty()) {
    if (!problems.empty()) problems += '\n';
    problems += "The built-in variable tables do not match the variable list:" + variables;
  }
  return problems;
}
