// Global variables and script arguments.
#include "Variable_Main.h"

void Variables_Reset() {
  GlobalVariables.Clear();
  for (auto& a : ValuesState.baseArguments) a = RValue();
  Variable_CurrentArguments = ValuesState.baseArguments;
  ArgumentRelative = false;
}
