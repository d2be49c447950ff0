// The walk of the tree shared by the statement, expression and call files:
// statement outcomes, errors, running a statement, evaluating an expression
// and conditions.
#pragma once

#include <cstdint>
#include <string>

#include "Code_Executor.h"
#include "Code_Main.h"
#include "Code_RunState.h"
#include "Code_RunValues.h"

namespace CodeRun {

// Statement outcomes.
constexpr int kNormal = 0;
constexpr int kFailed = -1;
constexpr int kExit = -2;
constexpr int kBreak = -3;
constexpr int kContinue = -4;

// The numeric attempt is skipped for taller expressions, whose failures
// would otherwise be retried at every level.
constexpr int32_t kMaxNumericHeight = 24;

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
// Reads element `index` of the variable of node `n` for an owner; false
// when there is no such value.
bool ReadOwned(TRun& r, const RToken& n, int32_t owner, int32_t index, RValue& out);
// What reading a missing variable does: 0 when uninitialised variables
// count as 0, else the error.
bool ReadFailed(TRun& r, const RToken& n, int32_t index, RValue& out);

// A condition as a real; `message` when it is not one.
[[gnu::always_inline]] inline bool Condition(TRun& r, const RToken& e, const char* message, double& value) {
  if (NumOperand(r, e, value)) return true;
  RValue v;
  if (!Eval(r, e, v)) return false;
  if (!v.IsReal()) return Fail(r, e.position, message);
  value = v.real;
  return true;
}
}  // namespace CodeRun
