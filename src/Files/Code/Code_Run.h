// The executor's insides shared by its files: a run's state, the executor's globals, hot helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../World/Instance_Class.h"
#include "Code_Main.h"
#include "Code_Operator.h"
#include "Code_Result.h"
#include "Variable_Main.h"

struct TFunctionRecord;

// The 16 argument values of one call, reused by every call at the same
// depth: evaluating arguments needs no allocation, and addresses stay put
// while deeper calls add frames.
struct TArgumentFrame {
  RValue values[kMaxCallArguments];
  // The values from here on are known to read as 0 (real, zero, no text),
  // so a script call only has to look at the ones below.
  int32_t clean = 0;
};

struct TFramePool {
  std::vector<std::unique_ptr<TArgumentFrame>> frames;
  size_t depth = 0;
  TArgumentFrame& Acquire() {
    if (depth == frames.size()) [[unlikely]]
      Grow();
    return *frames[depth++];
  }
  void Release() { --depth; }
  [[gnu::noinline]] void Grow() { frames.push_back(std::make_unique<TArgumentFrame>()); }
};

// Everything the executor keeps between runs (Code_ResetExecutor restores it).
struct TExecutorState {
  int64_t steps = INT64_MAX;  // statements left when budgetOn
  bool budgetOn = false;
  int32_t scriptDepth = 0;
  int32_t maxArrayIndex = kArrayRowLength;
  // Counts the writes of code to argument variables, so that a script call
  // can tell whether its frame still holds only what it put there.
  uint64_t argumentWrites = 0;
  const TFunctionRecord* functions = nullptr;
  TFramePool frames;
};
extern TExecutorState Executor;

// Holds a frame of the pool for one call.
struct TFrameGuard {
  TArgumentFrame& frame;
  TFrameGuard() : frame(Executor.frames.Acquire()) {}
  ~TFrameGuard() { Executor.frames.Release(); }
  TFrameGuard(const TFrameGuard&) = delete;
  TFrameGuard& operator=(const TFrameGuard&) = delete;
};

// One run of one piece of code.
struct TRunState {
  CInstance* self;
  CInstance* other;
  std::unique_ptr<CVariableList> locals;
  const CCode* code;
  RValue* result;
  TDeferredResult pending;
};

namespace CodeRun {
using TRun = TRunState;

// Statement outcomes.
constexpr int kNormal = 0;
constexpr int kFailed = -1;
constexpr int kExit = -2;
constexpr int kBreak = -3;
constexpr int kContinue = -4;

// The numeric attempt is skipped for taller expressions, whose failures
// would otherwise be retried at every level.
constexpr int32_t kMaxNumericHeight = 24;

// How a node lets the executor take a shortcut (RToken::fast).
enum TFast : uint8_t {
  kFastNone = 0,
  kFastConst,  // a real constant
  kFastLocal,  // user variables with a fixed owner and no index
  kFastSelf,
  kFastOther,
  kFastGlobal,
  kFastArgument,  // argument0 .. argument15
  kFastElement,   // an array element of a user variable with a constant owner (in `owner`)
  kFastNumber,    // an operator with a numeric handler
};
// A node without a shortcut (kFastNone) never computes as a real, so its
// handler need not be asked.

inline uint8_t FastOfOwner(int32_t owner) {
  switch (owner) {
    case kOwnerLocal:
      return kFastLocal;
    case kOwnerUnqualified:
    case kOwnerSelf:
      return kFastSelf;
    case kOwnerOther:
      return kFastOther;
    case kOwnerGlobal:
      return kFastGlobal;
    default:
      return kFastNone;
  }
}

// The list of a fixed owner; null for locals before the first one is written.
[[gnu::always_inline]] inline CVariableList* FastList(TRun& r, uint8_t fast) {
  switch (fast) {
    case kFastLocal:
      return r.locals.get();
    case kFastSelf:
      return &r.self->variables;
    case kFastOther:
      return &r.other->variables;
    default:
      return &GlobalVariables;
  }
}

// The same, creating the locals when needed (for writing).
[[gnu::always_inline]] inline CVariableList& FastListForChange(TRun& r, uint8_t fast) {
  if (fast == kFastLocal && !r.locals) r.locals = std::make_unique<CVariableList>();
  return *FastList(r, fast);
}

// The value of a simple operand where it is stored, without copying it: a
// constant, or a variable that exists. Null when the operand has to be
// evaluated (and any error worded) the ordinary way. The pointer is only
// good until the next change to a variable list.
[[gnu::always_inline]] inline const RValue* Peek(TRun& r, const RToken& n) {
  switch (n.fast) {
    case kFastConst:
      return &n.value;
    case kFastLocal:
    case kFastSelf:
    case kFastOther:
    case kFastGlobal: {
      const CVariableList* list = FastList(r, n.fast);
      return list ? list->FindAt(n.index, 0, 0, n.hint) : nullptr;
    }
    case kFastArgument:
      return &Variable_Arguments()[n.index - kFirstArgumentVariable];
    default:
      return n.kind == kNodeConstant ? &n.value : nullptr;
  }
}

inline void CopyValue(RValue& to, const RValue& from) {
  if (from.kind == kValueReal)
    to.SetReal(from.real);
  else
    to = from;
}

// Records a run error at a text position; false and kFailed for the caller
// to pass on.
bool Fail(TRun& r, int32_t position, const std::string& message);
int FailStatement(TRun& r, int32_t position, const std::string& message);

// Runs a node as a statement, counting it against the step budget.
inline int Exec(TRun& r, const RToken& n) {
  if (Executor.budgetOn && --Executor.steps < 0) [[unlikely]]
    return FailStatement(r, n.position, "Step limit reached.");
  return n.statement(r, n);
}

// ---- expressions (Code_Expression.cpp) ----

// Evaluates any expression the general way, wording every error.
bool Eval(TRun& r, const RToken& n, RValue& out);
// Calls a built-in function or a script named by a call node (Code_Call.cpp).
bool Call(TRun& r, const RToken& n, RValue& out);
// Eval, with calls going straight to Call: one native frame less for each
// script level of a recursion.
[[gnu::always_inline]] inline bool EvalOperand(TRun& r, const RToken& n, RValue& out) {
  return n.kind == kNodeCall ? Call(r, n, out) : Eval(r, n, out);
}
// The owner code and combined index of a variable node.
bool Target(TRun& r, const RToken& n, int32_t& owner, int32_t& index);
// Reads variable `id` of an owner; false when there is no such value.
bool ReadOwned(TRun& r, int32_t owner, int32_t id, int32_t index, int32_t& hint, RValue& out);
// What reading a missing variable does: 0 when uninitialised variables
// count as 0, else the error.
bool ReadFailed(TRun& r, const RToken& n, int32_t index, RValue& out);

// ---- the numeric attempt (Code_Numeric.cpp) ----

// A node's numeric attempt, with the commonest leaves (constants, declared
// locals, arguments) done in place rather than through their handler.
[[gnu::always_inline]] inline bool NumOperand(TRun& r, const RToken& n, double& d) {
  const RValue* v;
  if (n.fast == kFastConst) {
    d = n.value.real;
    return true;
  } else if (n.fast == kFastLocal) {
    if (!r.locals) return false;
    v = r.locals->FindAt(n.index, 0, 0, n.hint);
    if (!v) return false;
  } else if (n.fast == kFastArgument) {
    v = &Variable_Arguments()[n.index - kFirstArgumentVariable];
  } else if (n.fast == kFastNone) {
    return false;
  } else {
    return n.number(r, n, d);
  }
  if (v->kind != kValueReal) return false;
  d = v->real;
  return true;
}

// One array index computed as a real, when it is a valid one.
[[gnu::always_inline]] inline bool NumIndexOf(TRun& r, const RToken& e, uint32_t& index) {
  double d;
  if (!NumOperand(r, e, d) || !(d >= 0 && d < kArrayRowLength - 0.5)) return false;
  // As Value_Round does it, without its checks for values outside this range.
  constexpr double kTwo52 = 4503599627370496.0;
  int32_t i = static_cast<int32_t>((d + kTwo52) - kTwo52);
  if (i >= Executor.maxArrayIndex) return false;
  index = static_cast<uint32_t>(i);
  return true;
}

// The row and column of an element (a[i] is row 0, column i) from indices
// that compute as reals; false when the general path has to decide.
[[gnu::always_inline]] inline bool NumIndex(TRun& r, const RToken& n, uint32_t& row, uint32_t& column) {
  if (n.children.size() == 2) {
    row = 0;
    return NumIndexOf(r, n.children[1], column);
  }
  return NumIndexOf(r, n.children[1], row) && NumIndexOf(r, n.children[2], column);
}

// A condition as a real; `message` when it is not one.
[[gnu::always_inline]] inline bool Condition(TRun& r, const RToken& e, const char* message, double& value) {
  if (NumOperand(r, e, value)) return true;
  RValue v;
  if (!Eval(r, e, v)) return false;
  if (!v.IsReal()) return Fail(r, e.position, message);
  value = v.real;
  return true;
}

// Sets the node's shortcut and numeric handler; its children are done.
void AnnotateNumber(RToken& n);
// Whether the node has a numeric handler that may succeed.
bool HasNumber(const RToken& n);

// ---- statements (Code_Statement.cpp) ----

TNodeStatement StatementOf(const RToken& n);

// ---- calls (Code_Call.cpp) ----

// Runs a compiled program or expression; the checks of Code_Run are done.
bool RunCompiled(CInstance* self, CInstance* other, const CCode& code, RValue& result);
// Runs script `index` with its arguments in the first `argc` values of a frame.
bool RunScript(int32_t index, CInstance* self, CInstance* other, RValue& result, TArgumentFrame& frame,
               int32_t argc);
// Whether the native stack is too deep to go on; `slack` lets a check that
// sits deeper in the same call chain (the entry of a run) leave the error
// to the one above it (the script call), which can name the script.
bool StackTooDeep(size_t slack = 0);
}  // namespace CodeRun
