// The executor's entry points: annotating a finished tree, running code, calling scripts, limits.
//
// The executor walks the syntax tree. After compiling, Code_Annotate gives
// every node two handlers: the statement it runs as, and a pure attempt to
// compute it as a real without building any value (Code_Numeric.cpp).
// Numeric code thus runs through short, specialised functions, and
// everything else (strings, calls, errors) through the general evaluation
// (Code_Expression.cpp), which words every message. Statements are in
// Code_Statement.cpp, calls in Code_Call.cpp.
#include "Code_Exec.h"

#include <algorithm>

#include "../Support/Support_Error.h"
#include "../Values/Variable_Main.h"
#include "Code_Executor.h"
#include "Code_Function.h"
#include "Code_Operator.h"
#include "Code_RunEntry.h"
#include "Code_Variable.h"
#include "Script_Main.h"

namespace {
// Whether a node names a user variable that is a declared local of the
// run: `x` after `var x`, `local.x`, and their elements. A computed owner
// that turns out to be `local` at run time is found by id instead.
bool NamesLocal(const RToken& n) {
  if (n.index < kBuiltinVariableLimit) return false;
  if (n.kind == kNodeFixedVariable) return n.owner == kOwnerLocal;
  if (n.kind != kNodeVariable) return false;
  const RToken& owner = n.children[0];
  return owner.kind == kNodeConstant && owner.value.IsReal() && Value_Round(owner.value.real) == kOwnerLocal;
}

void Annotate(RToken& n, std::vector<int32_t>& localIds) {
  for (auto& c : n.children) Annotate(c, localIds);
  if (NamesLocal(n)) {
    auto at = std::find(localIds.begin(), localIds.end(), n.index);
    n.slot = static_cast<int32_t>(at - localIds.begin());
    if (at == localIds.end()) localIds.push_back(n.index);
  }
  CodeRun::AnnotateNumber(n);
  n.statement = CodeRun::StatementOf(n);
}
}  // namespace

void Code_Annotate(CCode& code) {
  code.localIds.clear();
  Annotate(code.root, code.localIds);
}

bool Code_Run(CInstance* self, CInstance* other, const CCode& code, RValue& result) {
  Error_ClearFlag();
  if (!code.compiled) {
    Error_SetFlag("Internal Error: Executing non-compiled code.");
    return false;
  }
  if (code.mode == CCode::kModeConstant) {
    result = code.constant;
    return true;
  }
  if (!self || !other) {
    Error_SetFlag("Internal Error: Executing code for nil instance.");
    return false;
  }
  if (!Executor.functions) Executor.functions = Function_Table().data();
  return CodeRun::RunCompiled(self, other, code, result);
}

bool Code_RunAndReport(CInstance* self, CInstance* other, const CCode& code, RValue& result) {
  if (Code_Run(self, other, code, result)) return true;
  Error_ReportWithContext(ErrorState.message, false);
  Error_ClearFlag();
  return false;
}

bool Code_Evaluate(CInstance* self, CInstance* other, const CCode& code, RValue& result) {
  if (Code_Run(self, other, code, result)) return true;
  result.SetString("ERROR");
  return false;
}

bool Script_Call(int32_t index, CInstance* self, CInstance* other, RValue& result, const RValue* args,
                 int32_t argc) {
  if (!Executor.functions) Executor.functions = Function_Table().data();
  argc = std::clamp(argc, 0, kScriptArgumentCount);
  if (!self || !other) {
    Error_SetFlag("Internal Error: Executing code for nil instance.");
    result.SetString("ERROR");
    return false;
  }
  if (CodeRun::StackTooDeep()) {
    Error_SetFlag("Recursion too deep in script " + Scripts.Name(index) + ".");
    result.SetString("ERROR");
    return false;
  }
  TFrameGuard guard;
  TArgumentFrame& frame = guard.frame;
  frame.clean = std::max(frame.clean, argc);
  for (int32_t i = 0; i < argc; ++i) frame.values[i] = args[i];
  return CodeRun::RunScript(index, self, other, result, frame, argc);
}

void Code_SetLimits(size_t maxStringLength, int32_t maxArrayIndex) {
  Operator_MaxStringLength = maxStringLength;
  Executor.maxArrayIndex = maxArrayIndex;
}

void Code_SetStepBudget(int64_t steps) {
  Executor.budgetOn = steps >= 0;
  Executor.steps = steps >= 0 ? steps : INT64_MAX;
}

void Code_ResetExecutor() {
  Executor = TExecutorState();
  Operator_MaxStringLength = kMaxStringLength;
}
