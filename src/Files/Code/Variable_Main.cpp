// Global variables and script arguments.
#include "Variable_Main.h"

CVariableList GlobalVariables;
bool ArgumentRelative = false;

static RValue g_baseArguments[kScriptArgumentCount];
static RValue* g_arguments = g_baseArguments;

RValue* Variable_Arguments() { return g_arguments; }
void Variable_SetArguments(RValue* slots) { g_arguments = slots; }

CArgumentFrame::CArgumentFrame() : saved_(g_arguments) { g_arguments = slots_; }
CArgumentFrame::~CArgumentFrame() { g_arguments = saved_; }

void Variables_Reset() {
  GlobalVariables.Clear();
  for (auto& a : g_baseArguments) a = RValue();
  g_arguments = g_baseArguments;
  ArgumentRelative = false;
}
