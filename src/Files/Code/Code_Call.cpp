// The executor's calls: built-in functions, scripts with their argument frames, the recursion limit.
#include <algorithm>

#include "../Platform/Platform_Stack.h"
#include "../Support/Support_Error.h"
#include "Code_Executor.h"
#include "Code_Function.h"
#include "Code_Run.h"
#include "Code_RunEntry.h"
#include "Script_Main.h"

namespace CodeRun {
namespace {

// Only this many script levels put their "In script" heading on an error,
// so that runaway recursion does not make a message of thousands of lines.
constexpr int32_t kMaxErrorHeadings = 32;

// ---- the native stack ----

// Game code may recurse without end; we stop it well before the thread's
// stack runs out. The margin covers one piece of code at the deepest
// nesting the parser accepts, plus what a built-in function may need.
thread_local uintptr_t t_stackLimit = 0;

[[gnu::noinline]] uintptr_t FindStackLimit() {
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t base = 0;
  size_t size = 0;
  if (!Stack_Bounds(base, size) || here <= base || here - base > (size_t(1) << 32)) {
    // Bounds unknown: allow a modest depth below this point.
    base = here > (size_t(6) << 20) ? here - (size_t(6) << 20) : 0;
    size = size_t(6) << 20;
  }
  size_t margin = std::min<size_t>(size_t(2) << 20, size / 2);
  t_stackLimit = base + margin;
  return t_stackLimit;
}

[[gnu::always_inline]] inline bool TooDeep(size_t slack = 0) {
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t limit = t_stackLimit ? t_stackLimit : FindStackLimit();
  return here + slack < limit;
}

// ---- running ----

// The run itself, once the stack is known to be deep enough.
[[gnu::always_inline]] inline bool RunBody(CInstance* self, CInstance* other, const CCode& code,
                                           RValue& result) {
  result.SetReal(0);
  TRun r(self, other, code, result);
  bool ok;
  if (code.mode == CCode::kModeExpression) {
    ok = Eval(r, code.root, result);
  } else if (code.root.kind == kNodeEmptyProgram) {
    ok = true;
  } else if (code.root.kind == kNodeBlock) {
    // The root block's loop in place (what ExecBlock does, counting the
    // block as a step as Exec would): one handler call less for each run,
    // which script calls feel.
    ok = !(Executor.budgetOn && --Executor.steps < 0);
    if (!ok) [[unlikely]]
      Fail(r, code.root.position, "Step limit reached.");
    for (const RToken& c : code.root.children) {
      if (!ok) break;
      int outcome = Exec(r, c);
      if (outcome == kFailed)
        ok = false;
      else if (outcome != kNormal)
        break;
    }
  } else {
    ok = Fail(r, code.root.position, "This is not a program.");
  }
  r.pending.Resolve();
  return ok;
}
}  // namespace

bool StackTooDeep(size_t slack) { return TooDeep(slack); }

bool RunCompiled(CInstance* self, CInstance* other, const CCode& code, RValue& result) {
  if (TooDeep(size_t(64) << 10)) {
    code.Error(1, "Recursion too deep.");
    return false;
  }
  return RunBody(self, other, code, result);
}

namespace {
[[gnu::always_inline]] inline bool RunScriptInline(int32_t index, CInstance* self, CInstance* other,
                                                   RValue& result, TArgumentFrame& frame, int32_t argc) {
  CScript* script = Scripts.Get(index);
  if (!script || !script->code || !script->code->compiled) [[unlikely]] {
    Error_SetFlag("Internal Error: Calling a script that does not exist.");
    result.SetString("ERROR");
    return false;
  }
  // The slots after the arguments read 0; only those that may have been
  // written since the frame was last cleared need a look.
  for (int32_t i = argc; i < frame.clean; ++i) {
    RValue& a = frame.values[i];
    if (a.kind != kValueReal || a.real != 0 || !a.str.empty()) a = RValue();
  }
  frame.clean = argc;
  uint64_t writes = Executor.argumentWrites;
  RValue* saved = Variable_Arguments();
  Variable_SetArguments(frame.values);
  ++Executor.scriptDepth;
  if (ErrorState.flag || !ErrorState.message.empty()) Error_ClearFlag();
  // Every caller checked the stack just above, with no slack: the check of
  // RunCompiled could not fail here.
  bool ok = RunBody(self, other, *script->code, result);
  if (writes != Executor.argumentWrites) frame.clean = kMaxCallArguments;
  if (!ok) [[unlikely]] {
    result.SetString("ERROR");
    if (Executor.scriptDepth <= kMaxErrorHeadings)
      ErrorState.message = "In script " + Scripts.Name(index) + ":\r" + ErrorState.message;
  }
  --Executor.scriptDepth;
  Variable_SetArguments(saved);
  return ok;
}
}  // namespace

bool RunScript(int32_t index, CInstance* self, CInstance* other, RValue& result, TArgumentFrame& frame,
               int32_t argc) {
  return RunScriptInline(index, self, other, result, frame, argc);
}

bool Call(TRun& r, const RToken& n, RValue& out) {
  TFrameGuard guard;
  TArgumentFrame& frame = guard.frame;
  int32_t argc = static_cast<int32_t>(n.children.size());
  frame.clean = std::max(frame.clean, argc);
  for (int32_t i = 0; i < argc; ++i) {
    const RToken& a = n.children[i];
    double d;
    if (NumOperand(r, a, d))
      frame.values[i].SetReal(d);
    else if (!EvalOperand(r, a, frame.values[i]))
      return false;
  }
  if (n.index >= kScriptFunctionBase) {
    int32_t index = n.index - kScriptFunctionBase;
    if (TooDeep()) [[unlikely]]
      return Fail(r, n.position, "Recursion too deep in script " + Scripts.Name(index) + ".");
    return RunScriptInline(index, r.self, r.other, out, frame, argc);
  }
  const TFunctionRecord& f = Executor.functions[n.index];
  out.SetReal(0);
  if (!f.handler) {
    Function_ReportMissing(n.index);
    return true;
  }
  f.handler(r.self, r.other, argc, out, frame.values);
  return true;
}
}  // namespace CodeRun
