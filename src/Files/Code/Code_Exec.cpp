// The executor: statements, expressions, variable access through owners,
// the with statement, and calls of built-in functions and scripts.
//
// It walks the syntax tree. After compiling, Code_Annotate gives every node
// two handlers: the statement it runs as, and a pure attempt to compute it
// as a real without building any value. Numeric code thus runs through
// short, specialised functions, and everything else (strings, calls,
// errors) through the general evaluation, which words every message.
#include "Code_Exec.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../World/Instance_Main.h"
#include "../World/Option_Main.h"
#include "Code_Error.h"
#include "Code_Function.h"
#include "Code_Operator.h"
#include "Code_Phase1.h"
#include "Code_Variable.h"
#include "Script_Main.h"
#include "Variable_BuiltIn.h"
#include "Variable_Main.h"

// One run of one piece of code.
struct TRunState {
  CInstance* self;
  CInstance* other;
  std::unique_ptr<CVariableList> locals;
  const CCode* code;
  RValue* result;
  // The deferred result: the variable that the last assignment of a string
  // wrote. It is copied into the result slot when the run ends or before any
  // variable list changes, so `s += "x"` in a loop never copies the string.
  CVariableList* pendingList = nullptr;
  int32_t pendingId = 0;
  int32_t pendingIndex = 0;
  int32_t pendingSlot = -1;  // position in g_pendingRuns
  int32_t pendingHint = -1;
};

namespace {
using TRun = TRunState;

// Statement outcomes.
constexpr int kNormal = 0;
constexpr int kFailed = -1;
constexpr int kExit = -2;
constexpr int kBreak = -3;
constexpr int kContinue = -4;

// Only this many script levels put their "In script" heading on an error,
// so that runaway recursion does not make a message of thousands of lines.
constexpr int32_t kMaxErrorHeadings = 32;

// The numeric attempt is skipped for taller expressions, whose failures
// would otherwise be retried at every level.
constexpr int32_t kMaxNumericHeight = 24;

std::vector<TRun*> g_pendingRuns;
int64_t g_steps = INT64_MAX;
bool g_budgetOn = false;
int32_t g_scriptDepth = 0;
int32_t g_maxArrayIndex = kArrayRowLength;
const TFunctionRecord* g_functions = nullptr;

// argument0 .. argument15 ignore the instance, so they are read directly.
const int32_t kFirstArgumentId = BuiltinVar_Find("argument0");

// ---- deferred results ----

void Materialize(TRun& r) {
  if (const RValue* v = r.pendingList->Find(r.pendingId, r.pendingIndex, r.pendingHint)) *r.result = *v;
  r.pendingList = nullptr;
}

void FlushPending() {
  Variable_ChangeHook = nullptr;  // the copies below change no list
  for (TRun* r : g_pendingRuns) {
    Materialize(*r);
    r->pendingSlot = -1;
  }
  g_pendingRuns.clear();
}

void Unregister(TRun& r) {
  TRun* last = g_pendingRuns.back();
  g_pendingRuns[r.pendingSlot] = last;
  last->pendingSlot = r.pendingSlot;
  g_pendingRuns.pop_back();
  r.pendingSlot = -1;
  r.pendingList = nullptr;
  if (g_pendingRuns.empty()) Variable_ChangeHook = nullptr;
}

// Forgets the run's deferred result without copying it: the caller is about
// to overwrite the result slot.
inline void DropPending(TRun& r) {
  if (r.pendingSlot >= 0) Unregister(r);
}

void SetPending(TRun& r, CVariableList* list, int32_t id, int32_t index) {
  r.pendingList = list;
  r.pendingId = id;
  r.pendingIndex = index;
  r.pendingSlot = static_cast<int32_t>(g_pendingRuns.size());
  g_pendingRuns.push_back(&r);
  Variable_ChangeHook = FlushPending;
}

void ResolvePending(TRun& r) {
  if (r.pendingSlot < 0) return;
  Materialize(r);
  Unregister(r);
}

// ---- the native stack ----

// Game code may recurse without end; we stop it well before the thread's
// stack runs out. The margin covers one piece of code at the deepest
// nesting the parser accepts, plus what a built-in function may need.
thread_local uintptr_t t_stackLimit = 0;

[[gnu::noinline]] uintptr_t FindStackLimit() {
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  pthread_attr_t attr;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
  }
  uintptr_t base = reinterpret_cast<uintptr_t>(low);
  if (!low || size == 0 || here <= base || here - base > (size_t(1) << 32)) {
    // Bounds unknown: allow a modest depth below this point.
    base = here > (size_t(6) << 20) ? here - (size_t(6) << 20) : 0;
    size = size_t(6) << 20;
  }
  size_t margin = std::min<size_t>(size_t(2) << 20, size / 2);
  t_stackLimit = base + margin;
  return t_stackLimit;
}

inline uintptr_t StackLimit() { return t_stackLimit ? t_stackLimit : FindStackLimit(); }

// `slack` lets a check that sits deeper in the same call chain (the entry
// of a run) leave the error to the one above it (the script call), which
// can name the script.
bool StackTooDeep(size_t slack = 0) {
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here + slack < StackLimit();
}

// ---- argument frames ----

// One frame of 16 values per call depth, reused: evaluating arguments needs
// no allocation, and addresses stay put while deeper calls add frames.
struct TFramePool {
  std::vector<std::unique_ptr<RValue[]>> frames;
  size_t depth = 0;
  RValue* Acquire() {
    if (depth == frames.size()) Grow();
    return frames[depth++].get();
  }
  [[gnu::noinline]] void Grow() { frames.push_back(std::make_unique<RValue[]>(kMaxCallArguments)); }
  void Release() { --depth; }
};
TFramePool g_frames;

struct TFrameGuard {
  RValue* values;
  TFrameGuard() : values(g_frames.Acquire()) {}
  ~TFrameGuard() { g_frames.Release(); }
};

// ---- errors and values ----

bool Fail(TRun& r, int32_t position, const std::string& message) {
  r.code->Error(position, message);
  return false;
}
int FailStatement(TRun& r, int32_t position, const std::string& message) {
  r.code->Error(position, message);
  return kFailed;
}

inline void CopyValue(RValue& to, const RValue& from) {
  if (from.kind == kValueReal)
    to.SetReal(from.real);
  else
    to = from;
}

bool Eval(TRun& r, const RToken& n, RValue& out);

inline int Exec(TRun& r, const RToken& n) {
  if (g_budgetOn && --g_steps < 0) return FailStatement(r, n.position, "Step limit reached.");
  return n.statement(r, n);
}

// ---- the shortcuts of simple operands ----

enum TFast : uint8_t {
  kFastNone = 0,
  kFastConst,  // a real constant
  kFastLocal,  // user variables with a fixed owner and no index
  kFastSelf,
  kFastOther,
  kFastGlobal,
  kFastArgument,  // argument0 .. argument15
  kFastElement,   // an array element of a user variable with a constant owner (in `owner`)
};

uint8_t FastOfOwner(int32_t owner) {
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
      return list ? list->Find(n.index, 0, n.hint) : nullptr;
    }
    case kFastArgument:
      return &Variable_Arguments()[n.index - kFirstArgumentId];
    default:
      return n.kind == kNodeConstant ? &n.value : nullptr;
  }
}

// ---- numeric handlers: pure, and false whenever the general path must run ----

bool NumNever(TRun&, const RToken&, double&) { return false; }

bool NumConst(TRun&, const RToken& n, double& d) {
  d = n.value.real;
  return true;
}

template <uint8_t F>
bool NumVariable(TRun& r, const RToken& n, double& d) {
  const CVariableList* list = FastList(r, F);
  if (!list) return false;
  const RValue* v = list->Find(n.index, 0, n.hint);
  if (!v || v->kind != kValueReal) return false;
  d = v->real;
  return true;
}

bool NumArgument(TRun&, const RToken& n, double& d) {
  const RValue& v = Variable_Arguments()[n.index - kFirstArgumentId];
  if (v.kind != kValueReal) return false;
  d = v.real;
  return true;
}

// The combined index of an element from indices that compute as reals.
bool NumIndex(TRun& r, const RToken& n, int32_t& index) {
  double d;
  const RToken& a = n.children[1];
  if (!a.number(r, a, d) || !(d >= 0 && d < kArrayRowLength - 0.5)) return false;
  int32_t i = Value_Round(d);
  if (i >= g_maxArrayIndex) return false;
  if (n.children.size() == 2) {
    index = i;
    return true;
  }
  const RToken& b = n.children[2];
  if (!b.number(r, b, d) || !(d >= 0 && d < kArrayRowLength - 0.5)) return false;
  int32_t j = Value_Round(d);
  if (j >= g_maxArrayIndex) return false;
  index = i * kArrayRowLength + j;
  return true;
}

bool NumElement(TRun& r, const RToken& n, double& d) {
  const CVariableList* list = FastList(r, FastOfOwner(n.owner));
  int32_t index;
  if (!list || !NumIndex(r, n, index)) return false;
  const RValue* v = list->Find(n.index, index, n.hint);
  if (!v || v->kind != kValueReal) return false;
  d = v->real;
  return true;
}

template <int OP>
bool NumBinary(TRun& r, const RToken& n, double& d) {
  const RToken& a = n.children[0];
  const RToken& b = n.children[1];
  double x, y;
  return a.number(r, a, x) && b.number(r, b, y) && Operator_FastReal(OP, x, y, d);
}

// The right operand is a real constant (as in i < 10 or n mod 7).
template <int OP>
bool NumBinaryConst(TRun& r, const RToken& n, double& d) {
  const RToken& a = n.children[0];
  double x;
  return a.number(r, a, x) && Operator_FastReal(OP, x, n.children[1].value.real, d);
}

bool NumNegate(TRun& r, const RToken& n, double& d) {
  const RToken& a = n.children[0];
  if (!a.number(r, a, d)) return false;
  d = -d;
  return true;
}

// clang-format off
#define TESSALY_FAST_OPERATORS(X)                                                       \
  X(kTokPlus) X(kTokMinus) X(kTokTimes) X(kTokDivide) X(kTokDiv) X(kTokMod)             \
  X(kTokLess) X(kTokLessEqual) X(kTokGreater) X(kTokGreaterEqual) X(kTokAssign)         \
  X(kTokEqual) X(kTokNotEqual) X(kTokAnd) X(kTokOr) X(kTokXor)
// clang-format on

TNodeNumber BinaryNumber(int32_t op, bool rightConstant) {
  switch (op) {
#define TESSALY_CASE(o) \
  case o:               \
    return rightConstant ? NumBinaryConst<o> : NumBinary<o>;
    TESSALY_FAST_OPERATORS(TESSALY_CASE)
#undef TESSALY_CASE
    default:
      return NumNever;
  }
}

// ---- variables ----

// The owner code and combined index of a variable node.
bool Target(TRun& r, const RToken& n, int32_t& owner, int32_t& index) {
  if (n.kind == kNodeFixedVariable) {
    owner = n.owner;
    index = 0;
    return true;
  }
  RValue v;
  const RToken& ownerNode = n.children[0];
  if (ownerNode.kind == kNodeConstant && ownerNode.value.IsReal()) {
    owner = Value_Round(ownerNode.value.real);
  } else {
    if (!Eval(r, ownerNode, v)) return false;
    if (!v.IsReal()) return Fail(r, ownerNode.position, "Wrong type of variable index");
    owner = Value_Round(v.real);
  }
  int64_t combined = 0;
  for (size_t k = 1; k < n.children.size(); ++k) {
    const RToken& e = n.children[k];
    double d;
    if (!e.number(r, e, d)) {
      if (!Eval(r, e, v)) return false;
      if (!v.IsReal()) return Fail(r, e.position, "Wrong type of array index");
      d = v.real;
    }
    int64_t i = Value_RoundToInt64(d);
    if (i < 0) return Fail(r, e.position, "Negative array index");
    if (i >= kArrayRowLength) return Fail(r, e.position, "Array index >= 32000");
    if (i >= g_maxArrayIndex) return Fail(r, e.position, "Array index above the limit");
    combined = k == 1 ? i : combined * kArrayRowLength + i;
  }
  index = static_cast<int32_t>(combined);
  return true;
}

// The instance an owner code names for reading; null for the lists and for
// owners that name nobody.
CInstance* ReadInstance(TRun& r, int32_t owner) {
  switch (owner) {
    case kOwnerSelf:
    case kOwnerUnqualified:
      return r.self;
    case kOwnerOther:
      return r.other;
    case kOwnerAll:
      return Instance_First(kOwnerAll);
    default:
      break;
  }
  if (owner < 0) return nullptr;
  if (owner < kFirstInstanceId) return Instance_First(owner);
  CInstance* inst = Instance_Find(owner);
  return inst && !inst->marked ? inst : nullptr;
}

// Reads variable `id` of an owner; false when there is no such value.
bool ReadOwned(TRun& r, int32_t owner, int32_t id, int32_t index, int32_t& hint, RValue& out) {
  const CVariableList* list = nullptr;
  if (owner == kOwnerGlobal) {
    list = &GlobalVariables;
  } else if (owner == kOwnerLocal) {
    list = r.locals.get();
  } else {
    CInstance* inst = ReadInstance(r, owner);
    if (!inst) return false;
    if (id < kBuiltinVariableLimit) return BuiltinVar_Read(inst, id, index, out);
    list = &inst->variables;
  }
  if (!list) return false;
  const RValue* v = list->Find(id, index, hint);
  if (!v) return false;
  CopyValue(out, *v);
  return true;
}

bool ReadFailed(TRun& r, const RToken& n, int32_t index, RValue& out) {
  if (Options.treatUninitializedAs0) {
    out.SetReal(0);
    return true;
  }
  std::string message = "Unknown variable " + Variable_Name(n.index);
  if (index != 0) message += " or array index out of bounds";
  return Fail(r, n.position, message);
}

bool ReadVariable(TRun& r, const RToken& n, RValue& out) {
  if (const RValue* v = Peek(r, n)) {
    CopyValue(out, *v);
    return true;
  }
  int32_t owner, index;
  if (!Target(r, n, owner, index)) return false;
  if (ReadOwned(r, owner, n.index, index, n.hint, out)) return true;
  return ReadFailed(r, n, index, out);
}

bool StoreInstance(CInstance* inst, const RToken& t, int32_t index, const RValue& value) {
  if (t.index < kBuiltinVariableLimit) return BuiltinVar_Write(inst, t.index, index, value);
  inst->variables.Slot(t.index, index, t.hint) = value;
  return true;
}

int32_t BinaryOfAssignment(int32_t op) {
  switch (op) {
    case kTokAddAssign:
      return kTokPlus;
    case kTokSubAssign:
      return kTokMinus;
    case kTokMulAssign:
      return kTokTimes;
    case kTokDivAssign:
      return kTokDivide;
    case kTokOrAssign:
      return kTokBitOr;
    case kTokAndAssign:
      return kTokBitAnd;
    default:
      return kTokBitXor;
  }
}

// ---- assignment ----

// The user variable list of a single owner, created for locals; null for
// built-in variables and owners that reach instances through the room.
CVariableList* SingleList(TRun& r, int32_t owner, int32_t id) {
  if (id < kBuiltinVariableLimit) return nullptr;
  switch (owner) {
    case kOwnerSelf:
    case kOwnerUnqualified:
      return &r.self->variables;
    case kOwnerOther:
      return &r.other->variables;
    case kOwnerGlobal:
      return &GlobalVariables;
    case kOwnerLocal:
      if (!r.locals) r.locals = std::make_unique<CVariableList>();
      return r.locals.get();
    default:
      return nullptr;
  }
}

int StoreByOwner(TRun& r, const RToken& n, int32_t owner, int32_t index, RValue& value) {
  const RToken& t = n.children[0];
  bool stored = true;
  switch (owner) {
    case kOwnerSelf:
    case kOwnerUnqualified:
      stored = StoreInstance(r.self, t, index, value);
      break;
    case kOwnerOther:
      stored = StoreInstance(r.other, t, index, value);
      break;
    case kOwnerGlobal:
      GlobalVariables.Slot(t.index, index, t.hint) = value;
      break;
    case kOwnerLocal:
      if (!r.locals) r.locals = std::make_unique<CVariableList>();
      r.locals->Slot(t.index, index, t.hint) = value;
      break;
    case kOwnerNoone:
      stored = false;
      break;
    default:
      if (owner < 0 && owner != kOwnerAll) {
        stored = false;
      } else if (owner >= kFirstInstanceId) {
        CInstance* inst = Instance_Find(owner);
        if (inst && !inst->marked) stored = StoreInstance(inst, t, index, value);
      } else {
        // Every live instance of the room, or of the object, at this moment.
        int32_t count = Instance_Count();
        for (int32_t i = 0; i < count; ++i) {
          CInstance* inst = Instance_At(i);
          if (!inst || inst->marked) continue;
          if (owner != kOwnerAll && !Instance_IsOf(*inst, owner)) continue;
          if (!StoreInstance(inst, t, index, value)) stored = false;
        }
      }
      break;
  }
  if (!stored) return FailStatement(r, n.position, "Cannot assign to the variable");
  DropPending(r);
  *r.result = std::move(value);
  return kNormal;
}

int ExecAssign(TRun& r, const RToken& n) {
  const RToken& t = n.children[0];
  const RToken& e = n.children[1];
  int32_t owner, index;
  if (!Target(r, t, owner, index)) return kFailed;
  bool compound = n.index != kTokAssign;
  int32_t op = BinaryOfAssignment(n.index);

  CVariableList* list = SingleList(r, owner, t.index);
  double number;
  if (list && e.number(r, e, number)) {
    // Numeric code: no values are built at all.
    DropPending(r);
    if (!compound) {
      list->Slot(t.index, index, t.hint).SetReal(number);
      r.result->SetReal(number);
      return kNormal;
    }
    RValue* current = list->FindForChange(t.index, index, t.hint);
    double d;
    if (current && current->kind == kValueReal && Operator_FastReal(op, current->real, number, d)) {
      current->real = d;
      r.result->SetReal(d);
      return kNormal;
    }
  }
  RValue value;
  if (!Eval(r, e, value)) return kFailed;

  // A user variable in one list: stored in place; a string result is kept
  // as a reference to it.
  if (list) {
    DropPending(r);
    if (!compound) {
      RValue& slot = list->Slot(t.index, index, t.hint);
      if (value.kind == kValueReal) {
        slot.SetReal(value.real);
        r.result->SetReal(value.real);
        return kNormal;
      }
      slot = std::move(value);
      SetPending(r, list, t.index, index);
      return kNormal;
    }
    RValue* current = list->FindForChange(t.index, index, t.hint);
    if (!current) {
      if (!Options.treatUninitializedAs0) {
        RValue unused;
        ReadFailed(r, t, index, unused);
        return kFailed;
      }
      current = &list->Slot(t.index, index, t.hint);
    }
    if (const char* error = Operator_Binary(op, *current, value)) return FailStatement(r, e.position, error);
    if (current->kind == kValueReal)
      r.result->SetReal(current->real);
    else
      SetPending(r, list, t.index, index);
    return kNormal;
  }

  if (compound) {
    RValue current;
    if (!ReadOwned(r, owner, t.index, index, t.hint, current) && !ReadFailed(r, t, index, current))
      return kFailed;
    if (const char* error = Operator_Binary(op, current, value)) return FailStatement(r, e.position, error);
    value = std::move(current);
  }
  return StoreByOwner(r, n, owner, index, value);
}

// A plain variable of a fixed owner on the left and a real on the right:
// the whole statement without a value being built.
template <uint8_t F, int OP>
int ExecAssignFast(TRun& r, const RToken& n) {
  const RToken& t = n.children[0];
  const RToken& e = n.children[1];
  double number;
  CVariableList* list = FastList(r, F);
  if (list && e.number(r, e, number)) {
    DropPending(r);
    if constexpr (OP == kTokAssign) {
      list->Slot(t.index, 0, t.hint).SetReal(number);
      r.result->SetReal(number);
      return kNormal;
    } else {
      RValue* current = list->FindForChange(t.index, 0, t.hint);
      double d;
      if (current && current->kind == kValueReal && Operator_FastReal(OP, current->real, number, d)) {
        current->real = d;
        r.result->SetReal(d);
        return kNormal;
      }
    }
  }
  return ExecAssign(r, n);
}

template <uint8_t F>
TNodeStatement AssignFastFor(int32_t op) {
  switch (op) {
    case kTokAssign:
      return ExecAssignFast<F, kTokAssign>;
    case kTokAddAssign:
      return ExecAssignFast<F, kTokPlus>;
    case kTokSubAssign:
      return ExecAssignFast<F, kTokMinus>;
    case kTokMulAssign:
      return ExecAssignFast<F, kTokTimes>;
    case kTokDivAssign:
      return ExecAssignFast<F, kTokDivide>;
    default:
      return ExecAssign;
  }
}

// ---- calls ----

// Runs a compiled program or expression; the checks of Code_Run are done.
bool RunCompiled(CInstance* self, CInstance* other, const CCode& code, RValue& result);

// Runs a script with its arguments already in `args` (a frame of 16).
bool RunScript(int32_t index, CInstance* self, CInstance* other, RValue& result, RValue* args, int32_t argc) {
  CScript* script = Scripts.Get(index);
  if (!script || !script->code || !script->code->compiled) {
    Error_SetFlag("Internal Error: Calling a script that does not exist.");
    result.SetString("ERROR");
    return false;
  }
  for (int32_t i = argc; i < kScriptArgumentCount; ++i) {
    RValue& a = args[i];
    if (a.kind != kValueReal || a.real != 0 || !a.str.empty()) a = RValue();
  }
  RValue* saved = Variable_Arguments();
  Variable_SetArguments(args);
  ++g_scriptDepth;
  Error_ClearFlag();
  bool ok = RunCompiled(self, other, *script->code, result);
  if (!ok) {
    result.SetString("ERROR");
    if (g_scriptDepth <= kMaxErrorHeadings)
      ErrorState.message = "In script " + Scripts.Name(index) + ":\r" + ErrorState.message;
  }
  --g_scriptDepth;
  Variable_SetArguments(saved);
  return ok;
}

bool Call(TRun& r, const RToken& n, RValue& out) {
  TFrameGuard frame;
  int32_t argc = static_cast<int32_t>(n.children.size());
  for (int32_t i = 0; i < argc; ++i) {
    const RToken& a = n.children[i];
    double d;
    if (a.number(r, a, d))
      frame.values[i].SetReal(d);
    else if (!Eval(r, a, frame.values[i]))
      return false;
  }
  if (n.index >= kScriptFunctionBase) {
    int32_t index = n.index - kScriptFunctionBase;
    if (StackTooDeep())
      return Fail(r, n.position, "Recursion too deep in script " + Scripts.Name(index) + ".");
    return RunScript(index, r.self, r.other, out, frame.values, argc);
  }
  const TFunctionRecord& f = g_functions[n.index];
  out.SetReal(0);
  if (!f.handler) {
    Function_ReportMissing(n.index);
    return true;
  }
  f.handler(r.self, r.other, argc, out, frame.values);
  return true;
}

// ---- expressions ----

bool Eval(TRun& r, const RToken& n, RValue& out) {
  switch (n.kind) {
    case kNodeConstant:
      CopyValue(out, n.value);
      return true;
    case kNodeFixedVariable:
    case kNodeVariable:
      return ReadVariable(r, n, out);
    case kNodeCall:
      return Call(r, n, out);
    case kNodeUnary: {
      double d;
      if (n.number(r, n, d)) {
        out.SetReal(d);
        return true;
      }
      const RToken& c = n.children[0];
      if (!Eval(r, c, out)) return false;
      if (const char* error = Operator_Unary(n.index, out)) return Fail(r, c.position, error);
      return true;
    }
    case kNodeBinary: {
      double d;
      if (n.height <= kMaxNumericHeight && n.number(r, n, d)) {
        out.SetReal(d);
        return true;
      }
      const RToken& rightNode = n.children[1];
      if (!Eval(r, n.children[0], out)) return false;
      RValue right;
      const RValue* rp = Peek(r, rightNode);
      if (!rp) {
        if (!Eval(r, rightNode, right)) return false;
        rp = &right;
      }
      if (out.kind == kValueReal && rp->kind == kValueReal &&
          Operator_FastReal(n.index, out.real, rp->real, d)) {
        out.real = d;
        return true;
      }
      if (const char* error = Operator_Binary(n.index, out, *rp)) return Fail(r, rightNode.position, error);
      return true;
    }
    default:
      return Fail(r, n.position, "(Sub-)expression expected.");
  }
}

// A condition as a real; `message` when it is not one.
inline bool Condition(TRun& r, const RToken& e, const char* message, double& value) {
  if (e.number(r, e, value)) return true;
  RValue v;
  if (!Eval(r, e, v)) return false;
  if (!v.IsReal()) return Fail(r, e.position, message);
  value = v.real;
  return true;
}

// ---- statements ----

int ExecBlock(TRun& r, const RToken& n) {
  for (const RToken& c : n.children) {
    int outcome = Exec(r, c);
    if (outcome != kNormal) return outcome;
  }
  return kNormal;
}

int ExecCall(TRun& r, const RToken& n) {
  DropPending(r);
  return Eval(r, n, *r.result) ? kNormal : kFailed;
}

int ExecIf(TRun& r, const RToken& n) {
  double c;
  if (!Condition(r, n.children[0], "Expression expected", c)) return kFailed;
  if (Value_IsTrueForIf(c)) return Exec(r, n.children[1]);
  if (n.children.size() > 2) return Exec(r, n.children[2]);
  return kNormal;
}

int ExecWhile(TRun& r, const RToken& n) {
  for (;;) {
    double c;
    if (!Condition(r, n.children[0], "Boolean expression expected", c)) return kFailed;
    if (!Value_IsTrue(c)) return kNormal;
    int outcome = Exec(r, n.children[1]);
    if (outcome == kNormal || outcome == kContinue) continue;
    return outcome == kBreak ? kNormal : outcome;
  }
}

int ExecDo(TRun& r, const RToken& n) {
  for (;;) {
    int outcome = Exec(r, n.children[0]);
    if (outcome == kBreak) return kNormal;
    if (outcome != kNormal && outcome != kContinue) return outcome;
    double c;
    if (!Condition(r, n.children[1], "Boolean expression expected", c)) return kFailed;
    if (Value_IsTrue(c)) return kNormal;
  }
}

int ExecFor(TRun& r, const RToken& n) {
  int outcome = Exec(r, n.children[0]);
  if (outcome != kNormal) return outcome;
  for (;;) {
    double c;
    if (!Condition(r, n.children[1], "Expression expected", c)) return kFailed;
    if (!Value_IsTrue(c)) return kNormal;
    outcome = Exec(r, n.children[3]);
    if (outcome == kBreak) return kNormal;
    if (outcome != kNormal && outcome != kContinue) return outcome;
    outcome = Exec(r, n.children[2]);
    if (outcome != kNormal) return outcome;
  }
}

int ExecRepeat(TRun& r, const RToken& n) {
  double c;
  if (!Condition(r, n.children[0], "Repeat count must be a number", c)) return kFailed;
  int64_t times = Value_RoundToInt64(c);
  for (int64_t i = 0; i < times; ++i) {
    int outcome = Exec(r, n.children[1]);
    if (outcome == kNormal || outcome == kContinue) continue;
    if (outcome == kBreak) break;
    return outcome;
  }
  return kNormal;
}

int ExecExit(TRun&, const RToken&) { return kExit; }
int ExecBreak(TRun&, const RToken&) { return kBreak; }
int ExecContinue(TRun&, const RToken&) { return kContinue; }
int ExecNothing(TRun&, const RToken&) { return kNormal; }

int ExecReturn(TRun& r, const RToken& n) {
  DropPending(r);
  return Eval(r, n.children[0], *r.result) ? kExit : kFailed;
}

int ExecWith(TRun& r, const RToken& n) {
  const RToken& e = n.children[0];
  const RToken& body = n.children[1];
  RValue v;
  if (!Eval(r, e, v)) return kFailed;
  if (!v.IsReal()) return FailStatement(r, e.position, "Object id expected");
  int32_t owner = Value_Round(v.real);
  CInstance* const self = r.self;
  CInstance* const other = r.other;
  auto runFor = [&](CInstance* inst) {
    r.self = inst;
    r.other = self;
    int outcome = Exec(r, body);
    r.self = self;
    r.other = other;
    return outcome;
  };
  switch (owner) {
    case kOwnerLocal:
      return FailStatement(r, e.position, "Cannot use local in with statement.");
    case kOwnerGlobal:
      return FailStatement(r, e.position, "Cannot use global in with statement.");
    case kOwnerNoone:
      return kNormal;
    case kOwnerOther:
      return runFor(other);
    case kOwnerSelf:
    case kOwnerUnqualified:
      return runFor(self);
    default:
      break;
  }
  if (owner >= kFirstInstanceId) {
    CInstance* inst = Instance_Find(owner);
    return inst && !inst->marked ? runFor(inst) : kNormal;
  }
  if (owner < 0 && owner != kOwnerAll) return kNormal;
  // The instances present when the with starts; ones created by the body
  // are appended after `count` and not visited.
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    CInstance* inst = Instance_At(i);
    if (!inst || inst->marked) continue;
    if (owner != kOwnerAll && !Instance_IsOf(*inst, owner)) continue;
    int outcome = runFor(inst);
    if (outcome == kNormal || outcome == kContinue) continue;
    if (outcome == kBreak) return kNormal;
    return outcome;
  }
  return kNormal;
}

int ExecSwitch(TRun& r, const RToken& n) {
  RValue v;
  if (!Eval(r, n.children[0], v)) return kFailed;
  size_t count = n.children.size();
  size_t taken = count;
  RValue label;
  for (size_t i = 1; i < count && taken == count; ++i) {
    const RToken& c = n.children[i];
    if (c.kind == kNodeDefault) {
      taken = i;
    } else if (c.kind == kNodeCase) {
      if (!Eval(r, c.children[0], label)) return kFailed;
      if (label.kind != v.kind) continue;
      if (v.IsReal() ? label.real == v.real : label.str == v.str) taken = i;
    }
  }
  for (size_t i = taken + 1; i < count; ++i) {
    const RToken& c = n.children[i];
    if (c.kind == kNodeCase || c.kind == kNodeDefault) continue;
    int outcome = Exec(r, c);
    if (outcome == kBreak) return kNormal;
    if (outcome != kNormal) return outcome;
  }
  return kNormal;
}

int ExecCase(TRun& r, const RToken& n) {
  return FailStatement(r, n.position, "Case statement only allowed inside switch statement.");
}
int ExecDefault(TRun& r, const RToken& n) {
  return FailStatement(r, n.position, "Default statement only allowed inside switch statement.");
}
int ExecNotAStatement(TRun& r, const RToken& n) {
  return FailStatement(r, n.position, "Statement expected.");
}

// ---- choosing the handlers ----

TNodeStatement StatementOf(const RToken& n) {
  switch (n.kind) {
    case kNodeBlock:
      return ExecBlock;
    case kNodeCall:
      return ExecCall;
    case kNodeIf:
      return ExecIf;
    case kNodeWhile:
      return ExecWhile;
    case kNodeDo:
      return ExecDo;
    case kNodeFor:
      return ExecFor;
    case kNodeRepeat:
      return ExecRepeat;
    case kNodeExit:
      return ExecExit;
    case kNodeBreak:
      return ExecBreak;
    case kNodeContinue:
      return ExecContinue;
    case kNodeWith:
      return ExecWith;
    case kNodeReturn:
      return ExecReturn;
    case kNodeSwitch:
      return ExecSwitch;
    case kNodeCase:
      return ExecCase;
    case kNodeDefault:
      return ExecDefault;
    case kNodeVar:
      return ExecNothing;
    case kNodeAssign: {
      const RToken& t = n.children[0];
      if (t.kind != kNodeFixedVariable || t.index < kBuiltinVariableLimit) return ExecAssign;
      switch (FastOfOwner(t.owner)) {
        case kFastLocal:
          return AssignFastFor<kFastLocal>(n.index);
        case kFastSelf:
          return AssignFastFor<kFastSelf>(n.index);
        case kFastOther:
          return AssignFastFor<kFastOther>(n.index);
        case kFastGlobal:
          return AssignFastFor<kFastGlobal>(n.index);
        default:
          return ExecAssign;
      }
    }
    default:
      return ExecNotAStatement;
  }
}

void Annotate(RToken& n) {
  for (auto& c : n.children) Annotate(c);
  n.fast = kFastNone;
  n.number = NumNever;
  switch (n.kind) {
    case kNodeConstant:
      if (n.value.IsReal()) {
        n.fast = kFastConst;
        n.number = NumConst;
      }
      break;
    case kNodeFixedVariable:
      if (n.index >= kBuiltinVariableLimit) {
        n.fast = FastOfOwner(n.owner);
        switch (n.fast) {
          case kFastLocal:
            n.number = NumVariable<kFastLocal>;
            break;
          case kFastSelf:
            n.number = NumVariable<kFastSelf>;
            break;
          case kFastOther:
            n.number = NumVariable<kFastOther>;
            break;
          case kFastGlobal:
            n.number = NumVariable<kFastGlobal>;
            break;
          default:
            break;
        }
      } else if (static_cast<uint32_t>(n.index - kFirstArgumentId) < kScriptArgumentCount &&
                 (n.owner == kOwnerUnqualified || n.owner == kOwnerSelf || n.owner == kOwnerOther)) {
        n.fast = kFastArgument;
        n.number = NumArgument;
      }
      break;
    case kNodeVariable: {
      const RToken& owner = n.children[0];
      if (n.index < kBuiltinVariableLimit || owner.kind != kNodeConstant || !owner.value.IsReal()) break;
      int32_t code = Value_Round(owner.value.real);
      if (code == kOwnerOther || FastOfOwner(code) == kFastNone) break;
      n.fast = kFastElement;
      n.owner = code;
      bool simpleIndices = true;
      for (size_t k = 1; k < n.children.size(); ++k) simpleIndices &= n.children[k].number != NumNever;
      if (simpleIndices && n.children.size() > 1) n.number = NumElement;
      break;
    }
    case kNodeBinary: {
      const RToken& a = n.children[0];
      const RToken& b = n.children[1];
      if (a.number != NumNever && b.number != NumNever)
        n.number = BinaryNumber(n.index, b.fast == kFastConst);
      break;
    }
    case kNodeUnary:
      if (n.index == kTokMinus && n.children[0].number != NumNever) n.number = NumNegate;
      break;
    default:
      break;
  }
  n.statement = StatementOf(n);
}
}  // namespace

void Code_Annotate(RToken& root) { Annotate(root); }

namespace {
bool RunCompiled(CInstance* self, CInstance* other, const CCode& code, RValue& result) {
  if (StackTooDeep(size_t(64) << 10)) {
    code.Error(1, "Recursion too deep.");
    return false;
  }
  result.SetReal(0);
  TRun r{self, other, nullptr, &code, &result};
  bool ok;
  if (code.mode == CCode::kModeExpression) {
    ok = Eval(r, code.root, result);
  } else if (code.root.kind == kNodeEmptyProgram) {
    ok = true;
  } else if (code.root.kind == kNodeBlock) {
    ok = Exec(r, code.root) != kFailed;
  } else {
    ok = Fail(r, code.root.position, "This is not a program.");
  }
  ResolvePending(r);
  return ok;
}
}  // namespace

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
  if (!g_functions) g_functions = Function_Table().data();
  return RunCompiled(self, other, code, result);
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
  if (!g_functions) g_functions = Function_Table().data();
  argc = std::clamp(argc, 0, kScriptArgumentCount);
  if (!self || !other) {
    Error_SetFlag("Internal Error: Executing code for nil instance.");
    result.SetString("ERROR");
    return false;
  }
  if (StackTooDeep()) {
    Error_SetFlag("Recursion too deep in script " + Scripts.Name(index) + ".");
    result.SetString("ERROR");
    return false;
  }
  TFrameGuard frame;
  for (int32_t i = 0; i < argc; ++i) frame.values[i] = args[i];
  return RunScript(index, self, other, result, frame.values, argc);
}

void Code_SetLimits(size_t maxStringLength, int32_t maxArrayIndex) {
  Operator_MaxStringLength = maxStringLength;
  g_maxArrayIndex = maxArrayIndex;
}

void Code_SetStepBudget(int64_t steps) {
  g_budgetOn = steps >= 0;
  g_steps = steps >= 0 ? steps : INT64_MAX;
}
