// The executor: statements, expressions, variable access through owners,
// the with statement, and calls of built-in functions and scripts.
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

namespace {
// Statement outcomes.
constexpr int kNormal = 0;
constexpr int kFailed = -1;
constexpr int kExit = -2;
constexpr int kBreak = -3;
constexpr int kContinue = -4;

// Only this many script levels put their "In script" heading on an error,
// so that runaway recursion does not make a message of thousands of lines.
constexpr int32_t kMaxErrorHeadings = 32;

struct TRun {
  CInstance* self;
  CInstance* other;
  std::unique_ptr<CVariableList> locals;
  const CCode* code;
  RValue* result;
  // The deferred result: the variable that the last assignment wrote. It is
  // copied into the result slot when the run ends or before any variable
  // list changes, so `s += "x"` in a loop never copies the whole string.
  CVariableList* pendingList = nullptr;
  int32_t pendingId = 0;
  int32_t pendingIndex = 0;
  int32_t pendingSlot = -1;  // position in g_pendingRuns
  int32_t pendingHint = -1;
};

std::vector<TRun*> g_pendingRuns;
int64_t g_steps = INT64_MAX;
bool g_budgetOn = false;
int32_t g_scriptDepth = 0;
int32_t g_maxArrayIndex = kArrayRowLength;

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

// Forgets the run's deferred result without copying it: the caller is about
// to overwrite the result slot.
void DropPending(TRun& r) {
  if (r.pendingSlot < 0) return;
  TRun* last = g_pendingRuns.back();
  g_pendingRuns[r.pendingSlot] = last;
  last->pendingSlot = r.pendingSlot;
  g_pendingRuns.pop_back();
  r.pendingSlot = -1;
  r.pendingList = nullptr;
  if (g_pendingRuns.empty()) Variable_ChangeHook = nullptr;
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
  TRun* last = g_pendingRuns.back();
  g_pendingRuns[r.pendingSlot] = last;
  last->pendingSlot = r.pendingSlot;
  g_pendingRuns.pop_back();
  r.pendingSlot = -1;
  if (g_pendingRuns.empty()) Variable_ChangeHook = nullptr;
}

// ---- the native stack ----

// Game code may recurse without end; we stop it well before the thread's
// stack runs out. The margin covers one piece of code at the deepest
// nesting the parser accepts, plus what a built-in function may need.
thread_local uintptr_t t_stackLimit = 0;

uintptr_t StackLimit() {
  if (t_stackLimit) return t_stackLimit;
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
    if (depth == frames.size()) frames.push_back(std::make_unique<RValue[]>(kMaxCallArguments));
    return frames[depth++].get();
  }
  void Release() { --depth; }
};
TFramePool g_frames;

struct TFrameGuard {
  RValue* values;
  TFrameGuard() : values(g_frames.Acquire()) {}
  ~TFrameGuard() { g_frames.Release(); }
};

const TFunctionRecord* g_functions = nullptr;

// ---- errors ----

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
int Exec(TRun& r, const RToken& n);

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
    if (!Eval(r, e, v)) return false;
    if (!v.IsReal()) return Fail(r, e.position, "Wrong type of array index");
    int64_t i = Value_RoundToInt64(v.real);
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
  int32_t owner, index;
  if (n.kind == kNodeFixedVariable) {
    owner = n.owner;
    index = 0;
    // The common cases first: a local, or a user variable of self.
    if (n.index >= kBuiltinVariableLimit) {
      const CVariableList* list = nullptr;
      if (owner == kOwnerLocal)
        list = r.locals.get();
      else if (owner == kOwnerUnqualified || owner == kOwnerSelf)
        list = &r.self->variables;
      if (list) {
        if (const RValue* v = list->Find(n.index, 0, n.hint)) {
          CopyValue(out, *v);
          return true;
        }
        return ReadFailed(r, n, 0, out);
      }
    }
  } else if (!Target(r, n, owner, index)) {
    return false;
  }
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
    case kTokAddAssign: return kTokPlus;
    case kTokSubAssign: return kTokMinus;
    case kTokMulAssign: return kTokTimes;
    case kTokDivAssign: return kTokDivide;
    case kTokOrAssign: return kTokBitOr;
    case kTokAndAssign: return kTokBitAnd;
    default: return kTokBitXor;
  }
}

int Assign(TRun& r, const RToken& n) {
  const RToken& t = n.children[0];
  const RToken& e = n.children[1];
  int32_t owner, index;
  if (!Target(r, t, owner, index)) return kFailed;
  RValue value;
  if (!Eval(r, e, value)) return kFailed;
  bool compound = n.index != kTokAssign;

  // A user variable in one list: store in place and keep the result as a
  // reference to it.
  CVariableList* list = nullptr;
  if (t.index >= kBuiltinVariableLimit) {
    switch (owner) {
      case kOwnerSelf:
      case kOwnerUnqualified:
        list = &r.self->variables;
        break;
      case kOwnerOther:
        list = &r.other->variables;
        break;
      case kOwnerGlobal:
        list = &GlobalVariables;
        break;
      case kOwnerLocal:
        if (!r.locals) r.locals = std::make_unique<CVariableList>();
        list = r.locals.get();
        break;
      default:
        break;
    }
  }
  if (list) {
    DropPending(r);
    if (!compound) {
      list->Slot(t.index, index, t.hint) = std::move(value);
    } else {
      RValue* current = list->FindForChange(t.index, index, t.hint);
      if (!current) {
        if (!Options.treatUninitializedAs0) {
          RValue unused;
          ReadFailed(r, t, index, unused);
          return kFailed;
        }
        current = &list->Slot(t.index, index, t.hint);
      }
      if (const char* error = Operator_Binary(BinaryOfAssignment(n.index), *current, value))
        return FailStatement(r, e.position, error);
    }
    SetPending(r, list, t.index, index);
    return kNormal;
  }

  if (compound) {
    RValue current;
    if (!ReadOwned(r, owner, t.index, index, t.hint, current) && !ReadFailed(r, t, index, current))
      return kFailed;
    if (const char* error = Operator_Binary(BinaryOfAssignment(n.index), current, value))
      return FailStatement(r, e.position, error);
    value = std::move(current);
  }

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

// ---- calls ----

bool CallScript(TRun& r, const RToken& n, RValue* args, int32_t argc, RValue& out);

bool Call(TRun& r, const RToken& n, RValue& out) {
  TFrameGuard frame;
  int32_t argc = static_cast<int32_t>(n.children.size());
  for (int32_t i = 0; i < argc; ++i)
    if (!Eval(r, n.children[i], frame.values[i])) return false;
  if (n.index >= kScriptFunctionBase) return CallScript(r, n, frame.values, argc, out);
  const TFunctionRecord& f = g_functions[n.index];
  out.SetReal(0);
  if (!f.handler) {
    Error_ReportWithContext("Function " + f.name + " is not available in this version of the runner.", false);
    return true;
  }
  f.handler(r.self, r.other, argc, out, frame.values);
  return true;
}

// Runs a script with its arguments already in `args` (a frame of 16).
bool RunScript(int32_t index, CInstance* self, CInstance* other, RValue& result, RValue* args, int32_t argc) {
  CScript* script = Scripts.Get(index);
  if (!script || !script->code) {
    Error_SetFlag("Internal Error: Calling a script that does not exist.");
    result.SetString("ERROR");
    return false;
  }
  for (int32_t i = argc; i < kScriptArgumentCount; ++i)
    if (!args[i].IsReal() || args[i].real != 0 || !args[i].str.empty()) args[i] = RValue();
  RValue* saved = Variable_Arguments();
  Variable_SetArguments(args);
  ++g_scriptDepth;
  bool ok = Code_Evaluate(self, other, *script->code, result);
  if (!ok && g_scriptDepth <= kMaxErrorHeadings)
    ErrorState.message = "In script " + Scripts.Name(index) + ":\r" + ErrorState.message;
  --g_scriptDepth;
  Variable_SetArguments(saved);
  return ok;
}

bool CallScript(TRun& r, const RToken& n, RValue* args, int32_t argc, RValue& out) {
  int32_t index = n.index - kScriptFunctionBase;
  if (StackTooDeep()) return Fail(r, n.position, "Recursion too deep in script " + Scripts.Name(index) + ".");
  return RunScript(index, r.self, r.other, out, args, argc);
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
      const RToken& c = n.children[0];
      if (!Eval(r, c, out)) return false;
      if (const char* error = Operator_Unary(n.index, out)) return Fail(r, c.position, error);
      return true;
    }
    case kNodeBinary: {
      const RToken& rightNode = n.children[1];
      if (!Eval(r, n.children[0], out)) return false;
      RValue right;
      if (!Eval(r, rightNode, right)) return false;
      if (out.kind == kValueReal && right.kind == kValueReal) {
        // The everyday operators on two reals, without the general dispatch.
        double a = out.real, b = right.real;
        switch (n.index) {
          case kTokLess:
            out.real = (a - b < 0) ? 1 : 0;
            return true;
          case kTokGreater:
            out.real = (a - b > 0) ? 1 : 0;
            return true;
          case kTokPlus: {
            double s = a + b;
            if (std::isfinite(s)) {
              out.real = s;
              return true;
            }
            break;
          }
          case kTokMinus: {
            double s = a - b;
            if (std::isfinite(s)) {
              out.real = s;
              return true;
            }
            break;
          }
          case kTokTimes: {
            double s = a * b;
            if (std::isfinite(s)) {
              out.real = s;
              return true;
            }
            break;
          }
          default:
            break;
        }
      }
      if (const char* error = Operator_Binary(n.index, out, right)) return Fail(r, rightNode.position, error);
      return true;
    }
    default:
      return Fail(r, n.position, "(Sub-)expression expected.");
  }
}

// ---- statements ----

int With(TRun& r, const RToken& n) {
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

int Switch(TRun& r, const RToken& n) {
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

bool Condition(TRun& r, const RToken& e, const char* message, double& value) {
  RValue v;
  if (!Eval(r, e, v)) return false;
  if (!v.IsReal()) return Fail(r, e.position, message);
  value = v.real;
  return true;
}

int Exec(TRun& r, const RToken& n) {
  if (g_budgetOn && --g_steps < 0) return FailStatement(r, n.position, "Step limit reached.");
  switch (n.kind) {
    case kNodeBlock:
      for (const RToken& c : n.children) {
        int outcome = Exec(r, c);
        if (outcome != kNormal) return outcome;
      }
      return kNormal;
    case kNodeAssign:
      return Assign(r, n);
    case kNodeCall:
      DropPending(r);
      return Eval(r, n, *r.result) ? kNormal : kFailed;
    case kNodeIf: {
      double c;
      if (!Condition(r, n.children[0], "Expression expected", c)) return kFailed;
      if (Value_IsTrueForIf(c)) return Exec(r, n.children[1]);
      if (n.children.size() > 2) return Exec(r, n.children[2]);
      return kNormal;
    }
    case kNodeWhile:
      for (;;) {
        double c;
        if (!Condition(r, n.children[0], "Boolean expression expected", c)) return kFailed;
        if (!Value_IsTrue(c)) return kNormal;
        int outcome = Exec(r, n.children[1]);
        if (outcome == kNormal || outcome == kContinue) continue;
        return outcome == kBreak ? kNormal : outcome;
      }
    case kNodeDo:
      for (;;) {
        int outcome = Exec(r, n.children[0]);
        if (outcome == kBreak) return kNormal;
        if (outcome != kNormal && outcome != kContinue) return outcome;
        double c;
        if (!Condition(r, n.children[1], "Boolean expression expected", c)) return kFailed;
        if (Value_IsTrue(c)) return kNormal;
      }
    case kNodeFor: {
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
    case kNodeRepeat: {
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
    case kNodeExit:
      return kExit;
    case kNodeBreak:
      return kBreak;
    case kNodeContinue:
      return kContinue;
    case kNodeWith:
      return With(r, n);
    case kNodeReturn:
      DropPending(r);
      return Eval(r, n.children[0], *r.result) ? kExit : kFailed;
    case kNodeSwitch:
      return Switch(r, n);
    case kNodeCase:
      return FailStatement(r, n.position, "Case statement only allowed inside switch statement.");
    case kNodeDefault:
      return FailStatement(r, n.position, "Default statement only allowed inside switch statement.");
    case kNodeVar:
      return kNormal;
    default:
      return FailStatement(r, n.position, "Statement expected.");
  }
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
  if (StackTooDeep(size_t(64) << 10)) {
    code.Error(1, "Recursion too deep.");
    return false;
  }
  if (!g_functions) g_functions = Function_Table().data();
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
