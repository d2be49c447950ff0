// Fuzz target for the compiler and the executor: the input is code text. It
// is compiled as a program and as an expression, and whatever compiles runs
// with a bounded number of statements, a few instances and two scripts to
// call, so endless loops and runaway recursion end as errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_ExecString.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Script_Main.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Prepare.h"
#include "Files/Support/Support_Error.h"
#include "Files/Values/Variable_Main.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Runner_Install.h"

namespace {
void AddScript(const char* name, const char* text) {
  int i = Scripts.Count();
  Scripts.Resize(i + 1);
  Scripts.items[i] = std::make_unique<CScript>();
  Scripts.items[i]->text = text;
  Scripts.names[i] = name;
}

void AddObject(const char* name, int32_t parent) {
  int i = Objects.Count();
  Objects.Resize(i + 1);
  Objects.items[i] = std::make_unique<CObject>();
  Objects.items[i]->parent = parent;
  Objects.names[i] = name;
}

bool Setup() {
  Platform_SetHeadless(true);
  Platform_SetMessageSink([](const std::string&) {});
  Code_SetDebugMessageSink([](const std::string&) {});
  // Only functions without effects outside the process: no file functions.
  Function_Math_Register();
  Options.displayErrors = false;
  Options.writeErrors = false;
  AddObject("obj_a", -1);
  AddObject("obj_b", 0);
  AddScript("scr_add", "return argument0 + argument1");
  AddScript("scr_rec", "if argument0 > 0 return scr_rec(argument0 - 1) + 1; return 0");
  AddScript("scr_loop", "var i; for (i = 0; i < argument0; i += 1) global.n += 1");
  Scripts_Compile();
  Code_SetLimits(size_t(64) << 10, 100);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  static const bool initialised = Setup();
  (void)initialised;
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  Options.treatUninitializedAs0 = size > 0 && (data[0] & 1);
  Error_Reset();
  Variables_Reset();
  Instance_ClearAll();
  CInstance* self = Instance_Create(0);
  Instance_Create(1);
  Instance_Create(0);

  CCode program(text, false);
  if (program.Compile()) {
    RValue result;
    Code_SetStepBudget(2000);
    Code_RunAndReport(self, self, program, result);
  }
  CCode expression(text, true);
  if (expression.Compile()) {
    RValue result;
    Code_SetStepBudget(2000);
    Code_Evaluate(self, self, expression, result);
  }
  Code_SetStepBudget(-1);
  Instance_ClearAll();
  return 0;
}
