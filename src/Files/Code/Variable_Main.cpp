// Global variables and script arguments.
#include "Variable_Main.h"

// Holds the global variable list and the script argument slots; each CArgumentFrame points
// Variable_CurrentArguments at its own slots for its lifetime and restores the previous pointer
// when destroyed, so frames must nest.
CVariableList GlobalVariables;
bool ArgumentRelative = false;

static RValue g_baseArguments[kScriptArgumentCount];
RValue* Variable_CurrentArguments = g_baseArguments;

CArgumentFrame::CArgumentFrame() : saved_(Variable_CurrentArguments) { Variable_CurrentArguments = slots_; }
CArgumentFrame::~CArgumentFrame() { Variable_CurrentArguments = saved_; }

void Variables_Reset() {
  GlobalVariables.Clear();
  for (auto& a : g_baseArguments) a = RValue();
  Variable_CurrentArguments = g_baseArguments;
  ArgumentRelative = false;
}
