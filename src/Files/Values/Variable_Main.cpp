// Global variables and script arguments.
#include "Variable_Main.h"

CVariableList GlobalVariables;
bool ArgumentRelative = false;

static RValue g_baseArguments[kScriptArgumentCount];
RValue* Variable_CurrentArguments = g_baseArguments;

void Variables_Reset() {
  GlobalVariables.Clear();
  for (auto& a : g_baseArguments) a = RValue();
  Variable_CurrentArguments = g_baseArguments;
  ArgumentRelative = false;
}
