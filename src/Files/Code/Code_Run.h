// The executor's insides shared by its files: a run's state, the executor's globals, hot helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Values/Variable_Main.h"
#include "../World/Instance_Class.h"
#include "Code_Main.h"
#include "Code_Operator.h"
#include "Code_Result.h"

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

// A declared local of a run: its value, its array rows (kept as RVariable
// keeps them: row r holds the elements r * 32000 onwards, and element 0 of
// row 0 is the plain value), and whether it exists yet, since reading a
// local before anything was assigned to it is an unknown variable.
struct TLocal {
  RValue value;
  std::vector<std::vector<RValue>> rows;
  bool set = false;
};

// One run of one piece of code.
struct TRunState {
  CInstance* self;
  CInstance* other;
  // The declared locals, one slot for each entry of the code's localIds;
  // nodes that name them carry their slot (RToken::slot). Null when the
  // code has none.
  TLocal* slots = nullptr;
  // The locals that only an owner computed at run time names (`o.x` with
  // o equal to local), for ids the code does not name as locals itself;
  // created when first written.
  CVariableList* locals = nullptr;
  const CCode* code;
  RValue* result;
  TDeferredResult pending;

  TRunState(CInstance* self, CInstance* other, const CCode& code, RValue& result)
      : self(self), other(other), code(&code), result(&result) {
    if (!code.localIds.empty()) slots = new TLocal[code.localIds.size()];
  }
  // The result must have been resolved (pending.Resolve) before.
  ~TRunState() {
    if (slots || locals) [[unlikely]]
      Release();
  }
  TRunState(const TRunState&) = delete;
  TRunState& operator=(const TRunState&) = delete;

  CVariableList& LocalList() {
    if (!locals) locals = new CVariableList();
    return *locals;
  }

 private:
  [[gnu::noinline]] void Release() {
    delete[] slots;
    delete locals;
  }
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
  kFastLocal,  // a declared local, in its slot (no index)
  kFastSelf,   // user variables with a fixed owner and no index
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

// ---- declared locals ----

// Element i of a vector, or null past its end. The bound is checked in
// bytes rather than as a count, which spares the hot paths a division by
// the element size.
template <class T>
[[gnu::always_inline]] inline T* ElementAt(std::vector<T>& v, size_t i) {
  size_t bytes = reinterpret_cast<char*>(v.data() + v.size()) - reinterpret_cast<char*>(v.data());
  return i * sizeof(T) < bytes ? v.data() + i : nullptr;
}

// An element of a declared local (a[i, j] is row i, column j; a[i] is row
// 0, column i), or null when the local or the element does not exist.
[[gnu::always_inline]] inline RValue* LocalAt(TLocal& l, uint32_t row, uint32_t column) {
  if (!l.set) return nullptr;
  if ((row | column) == 0) return &l.value;
  std::vector<RValue>* cells = ElementAt(l.rows, row);
  return cells ? ElementAt(*cells, column) : nullptr;
}
inline RValue* LocalFind(TLocal& l, int32_t index) {
  return LocalAt(l, static_cast<uint32_t>(index) / kArrayRowLength,
                 static_cast<uint32_t>(index) % kArrayRowLength);
}

// The same for changing the element in place: a result that the run keeps
// in a local is copied out first.
[[gnu::always_inline]] inline RValue* LocalAtForChange(TRun& r, TLocal& l, uint32_t row, uint32_t column) {
  r.pending.BeforeLocalChange();
  return LocalAt(l, row, column);
}

// Grows the rows of a local to hold an element (Code_Expression.cpp).
RValue& LocalGrow(TLocal& l, uint32_t row, uint32_t column);

// The element for changing it, created (real 0) with the local when missing.
[[gnu::always_inline]] inline RValue& LocalSlotAt(TRun& r, TLocal& l, uint32_t row, uint32_t column) {
  r.pending.BeforeLocalChange();
  l.set = true;
  if ((row | column) == 0) return l.value;
  if (RValue* cell = LocalAt(l, row, column)) [[likely]]
    return *cell;
  return LocalGrow(l, row, column);
}
inline RValue& LocalSlot(TRun& r, TLocal& l, int32_t index) {
  return LocalSlotAt(r, l, static_cast<uint32_t>(index) / kArrayRowLength,
                     static_cast<uint32_t>(index) % kArrayRowLength);
}

// The slot of declared local `id`, when the code names it as a local; null
// for the others, which live in the run's list (Code_Expression.cpp).
TLocal* LocalOf(TRun& r, int32_t id);
// The declared local that a variable node whose owner is `local` names: the
// node's own slot, or the one found by id for a computed owner.
[[gnu::always_inline]] inline TLocal* LocalTarget(TRun& r, const RToken& n) {
  return n.slot >= 0 ? &r.slots[n.slot] : LocalOf(r, n.index);
}

// ---- variables of a fixed owner ----

// The list of a fixed owner other than the declared locals.
[[gnu::always_inline]] inline CVariableList* FastList(TRun& r, uint8_t fast) {
  switch (fast) {
    case kFastSelf:
      return &r.self->variables;
    case kFastOther:
      return &r.other->variables;
    default:
      return &GlobalVariables;
  }
}

// An element of the variable of node `n` with fixed owner F, or null.
template <uint8_t F>
[[gnu::always_inline]] inline const RValue* FastFindAt(TRun& r, const RToken& n, uint32_t row,
                                                       uint32_t column) {
  if constexpr (F == kFastLocal)
    return LocalAt(r.slots[n.slot], row, column);
  else
    return FastList(r, F)->FindAt(n.index, row, column, n.hint);
}
// The same for changing the element in place.
template <uint8_t F>
[[gnu::always_inline]] inline RValue* FastFindAtForChange(TRun& r, const RToken& n, uint32_t row,
                                                          uint32_t column) {
  if constexpr (F == kFastLocal)
    return LocalAtForChange(r, r.slots[n.slot], row, column);
  else
    return FastList(r, F)->FindAtForChange(n.index, row, column, n.hint);
}
// The element, created when missing, for changing it.
template <uint8_t F>
[[gnu::always_inline]] inline RValue& FastSlotAt(TRun& r, const RToken& n, uint32_t row, uint32_t column) {
  if constexpr (F == kFastLocal)
    return LocalSlotAt(r, r.slots[n.slot], row, column);
  else
    return FastList(r, F)->SlotAt(n.index, row, column, n.hint);
}

// The value of a simple operand where it is stored, without copying it: a
// constant, or a variable that exists. Null when the operand has to be
// evaluated (and any error worded) the ordinary way. The pointer is only
// good until the next change to a variable.
[[gnu::always_inline]] inline const RValue* Peek(TRun& r, const RToken& n) {
  switch (n.fast) {
    case kFastConst:
      return &n.value;
    case kFastLocal: {
      const TLocal& l = r.slots[n.slot];
      return l.set ? &l.value : nullptr;
    }
    case kFastSelf:
    case kFastOther:
    case kFastGlobal:
      return FastList(r, n.fast)->FindAt(n.index, 0, 0, n.hint);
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
// Reads element `index` of the variable of node `n` for an owner; false
// when there is no such value.
bool ReadOwned(TRun& r, const RToken& n, int32_t owner, int32_t index, RValue& out);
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
    const TLocal& l = r.slots[n.slot];
    if (!l.set) return false;
    v = &l.value;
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
