// The executor's statements: assignments, control flow, with and switch, and the choice of handlers.
#include "../World/Instance_Main.h"
#include "../World/Option_Main.h"
#include "Code_Operator.h"
#include "Code_Run.h"
#include "Code_RunEntry.h"
#include "Code_Variable.h"
#include "Variable_BuiltIn.h"

namespace CodeRun {
namespace {
// ---- assignment ----

bool StoreInstance(CInstance* inst, const RToken& t, int32_t index, const RValue& value) {
  // Built-in ids, those below kBuiltinVariableLimit, go through BuiltinVar_Write, and its result
  // is the result of the store. User variables go into the instance's own list, where Slot gives
  // the element and creates it when it is missing, so that branch always reports success.
  if (t.index < kBuiltinVariableLimit) {
    // The argument variables write the slots of the running script.
    if (static_cast<uint32_t>(t.index - kArgumentArrayVariable) <= kScriptArgumentCount)
      ++Executor.argumentWrites;
    return BuiltinVar_Write(inst, t.index, index, value);
  }
  inst->variables.Slot(t.index, index, t.hint) = value;
  return true;
}

// Maps each compound assignment token to its binary operator. Any other token, plain kTokAssign
// included, falls to kTokBitXor, and the callers in this file use the result only when the
// assignment is compound.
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

// The user variable list of a single owner, created for locals; null for
// built-in variables and owners that reach instances through the room.
CVariableList* SingleList(TRun& r, int32_t owner, int32_t id) {
  // Built-in ids get no list. They fall through to StoreByOwner, which sends them through
  // StoreInstance and BuiltinVar_Write.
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
      return &r.LocalList();
    default:
      return nullptr;
  }
}

// Stores for owners that no single list covers. `stored` starts true because the global and local
// stores below cannot fail here. On success the value is moved into the run's result, so the
// caller's `value` is left moved-from.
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
      if (TLocal* l = LocalTarget(r, t)) {
        LocalSlot(r, *l, index) = value;
      } else {
        r.LocalList().Slot(t.index, index, t.hint) = value;
      }
      break;
    case kOwnerNoone:
      stored = false;
      break;
    default:
      // Negative owners not handled above, except kOwnerAll, name nothing that can be written, so
      // the assignment fails.
      if (owner < 0 && owner != kOwnerAll) {
        stored = false;
      } else if (owner >= kFirstInstanceId) {
        CInstance* inst = Instance_Find(owner);
        // A missing or marked instance is skipped and `stored` stays true, so assigning to an
        // instance that is gone raises no error.
        if (inst && !inst->marked) stored = StoreInstance(inst, t, index, value);
      } else {
        // Every live instance of the room, or of the object, at this moment.
        int32_t count = Instance_Count();
        for (int32_t i = 0; i < count; ++i) {
          CInstance* inst = Instance_At(i);
          if (!inst || inst->marked) continue;
          if (owner != kOwnerAll && !Instance_IsOf(*inst, owner)) continue;
          // One instance that refuses the store marks the whole assignment as failed, but the loop
          // still writes every remaining instance.
          if (!StoreInstance(inst, t, index, value)) stored = false;
        }
      }
      break;
  }
  if (!stored) return FailStatement(r, n.position, "Cannot assign to the variable");
  // Drop discards any result the run still keeps as a reference to a variable, so the value
  // written next into the result stands on its own.
  r.pending.Drop();
  *r.result = std::move(value);
  return kNormal;
}

// An assignment to element `index` of a declared local: as the single list
// case of ExecAssign below, with the local's slot in place of the list.
int AssignLocal(TRun& r, const RToken& n, TLocal& l, int32_t index) {
  const RToken& t = n.children[0];
  const RToken& e = n.children[1];
  bool compound = n.index != kTokAssign;
  int32_t op = BinaryOfAssignment(n.index);
  double number;
  // This is the numeric path: the right side computes as a real and no value is built. If the
  // compound case misses here (the element is missing or not real, or Operator_FastReal declines),
  // control falls to the general path below, which evaluates the operand again. For example, a +=
  // 2 with a at 3 gives d = 5, which is written in place and also into the result.
  if (NumOperand(r, e, number)) {
    r.pending.Drop();
    if (!compound) {
      LocalSlot(r, l, index).SetReal(number);
      r.result->SetReal(number);
      return kNormal;
    }
    // LocalFind, not LocalSlot, is used so that a missing element is not created here. The general
    // path below decides what a missing element means.
    RValue* current = LocalFind(l, index);
    double d;
    if (current && current->kind == kValueReal && Operator_FastReal(op, current->real, number, d)) {
      current->real = d;
      r.result->SetReal(d);
      return kNormal;
    }
  }
  RValue value;
  if (!EvalOperand(r, e, value)) return kFailed;
  r.pending.Drop();
  if (!compound) {
    RValue& slot = LocalSlot(r, l, index);
    if (value.kind == kValueReal) {
      slot.SetReal(value.real);
      r.result->SetReal(value.real);
      return kNormal;
    }
    // A value that is not real is moved into the slot, and the result is kept as a reference to it
    // through pending.SetLocal rather than copied.
    slot = std::move(value);
    r.pending.SetLocal(slot, r.result);
    return kNormal;
  }
  RValue* current = LocalFind(l, index);
  // A compound assignment to a missing element is an error unless treatUninitializedAs0 is set.
  // With that option the element is created by LocalSlot and the operator is applied to it.
  if (!current) {
    if (!Options.treatUninitializedAs0) {
      RValue unused;
      ReadFailed(r, t, index, unused);
      return kFailed;
    }
    current = &LocalSlot(r, l, index);
  }
  // Operator_Binary combines `value` into *current in place. A non-null return is the error text,
  // reported at the right operand's position.
  if (const char* error = Operator_Binary(op, *current, value)) return FailStatement(r, e.position, error);
  if (current->kind == kValueReal)
    r.result->SetReal(current->real);
  else
    r.pending.SetLocal(*current, r.result);
  return kNormal;
}

int ExecAssign(TRun& r, const RToken& n) {
  const RToken& t = n.children[0];
  const RToken& e = n.children[1];
  int32_t owner, index;
  // Target resolves the owner and the index first. If it fails, the statement ends as failed.
  if (!Target(r, t, owner, index)) return kFailed;
  if (owner == kOwnerLocal)
    if (TLocal* l = LocalTarget(r, t)) return AssignLocal(r, n, *l, index);
  bool compound = n.index != kTokAssign;
  int32_t op = BinaryOfAssignment(n.index);

  // The list is null for built-in variables and for owners that reach instances through the room.
  // Those cases take StoreByOwner at the end.
  CVariableList* list = SingleList(r, owner, t.index);
  double number;
  if (list && NumOperand(r, e, number)) {
    // Numeric code: no values are built at all.
    r.pending.Drop();
    if (!compound) {
      list->Slot(t.index, index, t.hint).SetReal(number);
      r.result->SetReal(number);
      return kNormal;
    }
    // FindForChange does not create the element, so a missing element falls through to the general
    // path and its uninitialised-variable handling.
    RValue* current = list->FindForChange(t.index, index, t.hint);
    double d;
    if (current && current->kind == kValueReal && Operator_FastReal(op, current->real, number, d)) {
      current->real = d;
      r.result->SetReal(d);
      return kNormal;
    }
  }
  RValue value;
  if (!EvalOperand(r, e, value)) return kFailed;

  // A user variable in one list: stored in place; a string result is kept
  // as a reference to it.
  if (list) {
    r.pending.Drop();
    if (!compound) {
      RValue& slot = list->Slot(t.index, index, t.hint);
      if (value.kind == kValueReal) {
        slot.SetReal(value.real);
        r.result->SetReal(value.real);
        return kNormal;
      }
      slot = std::move(value);
      r.pending.Set(*list, t.index, index, r.result);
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
      r.pending.Set(*list, t.index, index, r.result);
    return kNormal;
  }

  // For a compound assignment with no single list, the current value is read first. If ReadOwned
  // fails, ReadFailed decides: a true return lets the operation go on with what it left in
  // `current`. The combined value then replaces `value` and is stored by owner.
  if (compound) {
    RValue current;
    if (!ReadOwned(r, t, owner, index, current) && !ReadFailed(r, t, index, current)) return kFailed;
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
  // This path covers only element [0, 0] of the variable. Any miss sends the whole statement to
  // ExecAssign, which evaluates the operand again: the operand is not a real, the element is
  // missing or not real, or Operator_FastReal declines.
  double number;
  if (NumOperand(r, e, number)) {
    r.pending.Drop();
    if constexpr (OP == kTokAssign) {
      // FastSlotAt creates the variable when it is missing, so a plain assignment never falls back
      // once the operand computes as a real.
      FastSlotAt<F>(r, t, 0, 0).SetReal(number);
      r.result->SetReal(number);
      return kNormal;
    } else {
      RValue* current = FastFindAtForChange<F>(r, t, 0, 0);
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
  // Only =, +=, -=, *= and /= get a fast handler, and the bitwise compound assignments always take
  // ExecAssign. OP is the binary token, so Operator_FastReal receives it directly.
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

// An array element of a fixed owner with indices and value that compute as
// reals: the whole statement without a value being built.
template <uint8_t F, int OP>
int ExecAssignElement(TRun& r, const RToken& n) {
  const RToken& t = n.children[0];
  const RToken& e = n.children[1];
  uint32_t row, column;
  double number;
  // NumIndex succeeds only when every index computes as a real that rounds to a valid index below
  // kArrayRowLength and maxArrayIndex. For example, a[3] gives row 0, column 3, and a[2, 5] gives
  // row 2, column 5; an index of 2.4 rounds to 2. A negative or oversized index falls to
  // ExecAssign, which decides the outcome and any error.
  if (NumIndex(r, t, row, column) && NumOperand(r, e, number)) {
    r.pending.Drop();
    if constexpr (OP == kTokAssign) {
      FastSlotAt<F>(r, t, row, column).SetReal(number);
      r.result->SetReal(number);
      return kNormal;
    } else {
      RValue* current = FastFindAtForChange<F>(r, t, row, column);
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
TNodeStatement AssignElementFor(int32_t op) {
  // Chooses the element handler in the same way as AssignFastFor. Only the four arithmetic
  // compound forms and plain = get a fast handler.
  switch (op) {
    case kTokAssign:
      return ExecAssignElement<F, kTokAssign>;
    case kTokAddAssign:
      return ExecAssignElement<F, kTokPlus>;
    case kTokSubAssign:
      return ExecAssignElement<F, kTokMinus>;
    case kTokMulAssign:
      return ExecAssignElement<F, kTokTimes>;
    case kTokDivAssign:
      return ExecAssignElement<F, kTokDivide>;
    default:
      return ExecAssign;
  }
}

// ---- the other statements ----

// Runs the body of a loop or an if: a block of one statement runs that
// statement directly, still counting the block as a step.
[[gnu::always_inline]] inline int ExecBody(TRun& r, const RToken& n) {
  if (n.kind == kNodeBlock && n.children.size() == 1) {
    // The budget is touched only when budgetOn is set. Once the count drops below zero, the
    // statement fails at the block's position before the inner statement runs.
    if (Executor.budgetOn && --Executor.steps < 0) [[unlikely]]
      return FailStatement(r, n.position, "Step limit reached.");
    return Exec(r, n.children[0]);
  }
  return Exec(r, n);
}

int ExecBlock(TRun& r, const RToken& n) {
  for (const RToken& c : n.children) {
    // The first outcome that is not normal stops the block and is passed up unchanged, whether it
    // is break, continue, exit or failure. The enclosing loop, switch or caller interprets it.
    int outcome = Exec(r, c);
    if (outcome != kNormal) return outcome;
  }
  return kNormal;
}

int ExecCall(TRun& r, const RToken& n) {
  r.pending.Drop();
  // The call writes its value straight into the run's result after any pending reference has been
  // dropped.
  return Call(r, n, *r.result) ? kNormal : kFailed;
}

int ExecIf(TRun& r, const RToken& n) {
  double c;
  if (!Condition(r, n.children[0], "Expression expected", c)) return kFailed;
  // An if tests its condition with Value_IsTrueForIf, while the loops below use Value_IsTrue.
  // children[2], when present, is the else body.
  if (Value_IsTrueForIf(c)) return ExecBody(r, n.children[1]);
  if (n.children.size() > 2) return ExecBody(r, n.children[2]);
  return kNormal;
}

int ExecWhile(TRun& r, const RToken& n) {
  for (;;) {
    double c;
    if (!Condition(r, n.children[0], "Boolean expression expected", c)) return kFailed;
    if (!Value_IsTrue(c)) return kNormal;
    int outcome = ExecBody(r, n.children[1]);
    // Continue goes back to the condition. Break ends this loop normally. Exit and failure are
    // passed up.
    if (outcome == kNormal || outcome == kContinue) continue;
    return outcome == kBreak ? kNormal : outcome;
  }
}

// The body runs before the first test, and the loop ends when the condition becomes true, not
// false.
int ExecDo(TRun& r, const RToken& n) {
  for (;;) {
    int outcome = ExecBody(r, n.children[0]);
    if (outcome == kBreak) return kNormal;
    if (outcome != kNormal && outcome != kContinue) return outcome;
    double c;
    if (!Condition(r, n.children[1], "Boolean expression expected", c)) return kFailed;
    if (Value_IsTrue(c)) return kNormal;
  }
}

int ExecFor(TRun& r, const RToken& n) {
  // The children are, in order, the initialiser, the condition, the step and the body. The step
  // still runs after a continue from the body.
  int outcome = Exec(r, n.children[0]);
  if (outcome != kNormal) return outcome;
  for (;;) {
    double c;
    if (!Condition(r, n.children[1], "Expression expected", c)) return kFailed;
    if (!Value_IsTrue(c)) return kNormal;
    outcome = ExecBody(r, n.children[3]);
    if (outcome == kBreak) return kNormal;
    if (outcome != kNormal && outcome != kContinue) return outcome;
    outcome = ExecBody(r, n.children[2]);
    if (outcome != kNormal) return outcome;
  }
}

// A counting loop, `for (...; i < n; i += 1)`: a declared local compared
// with an operand that has a numeric attempt, and stepped by a real
// constant. The condition and the step are done in place while they are
// plain reals, as NumBinary and ExecAssignFast would do them; otherwise, and
// for every error, the general handlers run them.
template <int OP>
int ExecForCounted(TRun& r, const RToken& n) {
  const RToken& condition = n.children[1];
  const RToken& step = n.children[2];
  const RToken& counter = condition.children[0];
  const RToken& target = step.children[0];
  const double by = step.children[1].value.real;
  // `by` is read once from the step's constant. The initialiser runs through Exec before any
  // counting starts.
  int outcome = Exec(r, n.children[0]);
  if (outcome != kNormal) return outcome;
  // Right after the step in place the counter holds `x`, so the condition
  // need not look it up again.
  bool stepped = false;
  double x;
  for (;;) {
    double c, y;
    // The fast comparison needs three things: the counter and the bound compute as reals, and
    // Operator_FastReal accepts them. Otherwise the whole condition node runs through Condition,
    // which also words any error. For (i = 0; i < 3; i += 1), the body runs with i at 0, 1 and 2;
    // the step then leaves x at 3, and 3 < 3 ends the loop.
    if (!((stepped || NumOperand(r, counter, x)) && NumOperand(r, condition.children[1], y) &&
          Operator_FastReal(OP, x, y, c)) &&
        !Condition(r, condition, "Expression expected", c))
      return kFailed;
    // `stepped` is set only by the in-place step below. When the step went through its own
    // handler, it stays false and the next condition reads the counter again.
    stepped = false;
    if (!Value_IsTrue(c)) return kNormal;
    outcome = ExecBody(r, n.children[3]);
    if (outcome == kBreak) return kNormal;
    if (outcome != kNormal && outcome != kContinue) return outcome;
    // The step, counted as Exec counts it.
    if (Executor.budgetOn && --Executor.steps < 0) [[unlikely]]
      return FailStatement(r, step.position, "Step limit reached.");
    // ForOf has ensured that the step's target is the counter, held as a declared local in its own
    // slot.
    TLocal& l = r.slots[target.slot];
    if (l.set && l.value.kind == kValueReal) {
      double d;
      // If the local is unset or not real, or Operator_FastReal declines, the step's own handler
      // runs instead. That gives the same result or error as the general for.
      if (Operator_FastReal(kTokPlus, l.value.real, by, d)) {
        r.pending.Drop();
        l.value.real = d;
        r.result->SetReal(d);
        x = d;
        stepped = true;
        continue;
      }
    }
    outcome = step.statement(r, step);
    if (outcome != kNormal) return outcome;
  }
}

// The handler of a for statement: ExecForCounted when it fits.
TNodeStatement ForOf(const RToken& n) {
  // ExecForCounted is chosen only when all of these hold: the condition is a binary <, <=, > or
  // >=; its left side is a declared local in a slot; its right side has a numeric handler; and the
  // step is `+=` of a real constant to that same variable id. For example, i != n or i -= 1 take
  // ExecFor.
  const RToken& condition = n.children[1];
  const RToken& step = n.children[2];
  if (condition.kind != kNodeBinary || step.kind != kNodeAssign || step.index != kTokAddAssign)
    return ExecFor;
  const RToken& counter = condition.children[0];
  const RToken& target = step.children[0];
  if (counter.kind != kNodeFixedVariable || counter.fast != kFastLocal || !HasNumber(condition.children[1]) ||
      target.kind != kNodeFixedVariable || target.fast != kFastLocal || target.index != counter.index ||
      step.children[1].fast != kFastConst)
    return ExecFor;
  switch (condition.index) {
    case kTokLess:
      return ExecForCounted<kTokLess>;
    case kTokLessEqual:
      return ExecForCounted<kTokLessEqual>;
    case kTokGreater:
      return ExecForCounted<kTokGreater>;
    case kTokGreaterEqual:
      return ExecForCounted<kTokGreaterEqual>;
    default:
      return ExecFor;
  }
}

int ExecRepeat(TRun& r, const RToken& n) {
  double c;
  if (!Condition(r, n.children[0], "Repeat count must be a number", c)) return kFailed;
  // The count is rounded to a 64-bit integer, and a count of 0 or below runs the body no times.
  // Break leaves the loop normally, and continue moves on to the next round.
  int64_t times = Value_RoundToInt64(c);
  for (int64_t i = 0; i < times; ++i) {
    int outcome = ExecBody(r, n.children[1]);
    if (outcome == kNormal || outcome == kContinue) continue;
    if (outcome == kBreak) break;
    return outcome;
  }
  return kNormal;
}

// These statements only return an outcome code. The loops, switch and with above turn break and
// continue into their effect.
int ExecExit(TRun&, const RToken&) { return kExit; }
int ExecBreak(TRun&, const RToken&) { return kBreak; }
int ExecContinue(TRun&, const RToken&) { return kContinue; }
int ExecNothing(TRun&, const RToken&) { return kNormal; }

int ExecReturn(TRun& r, const RToken& n) {
  r.pending.Drop();
  const RToken& e = n.children[0];
  double d;
  // Only expressions no higher than kMaxNumericHeight get the numeric attempt. Taller ones, and
  // any that miss, are evaluated straight into the result. A successful return ends the code with
  // kExit either way.
  if (e.height <= kMaxNumericHeight && NumOperand(r, e, d)) {
    r.result->SetReal(d);
    return kExit;
  }
  return EvalOperand(r, e, *r.result) ? kExit : kFailed;
}

int ExecWith(TRun& r, const RToken& n) {
  const RToken& e = n.children[0];
  const RToken& body = n.children[1];
  RValue v;
  if (!Eval(r, e, v)) return kFailed;
  // The with target must compute as a real, which is rounded to an owner id.
  if (!v.IsReal()) return FailStatement(r, e.position, "Object id expected");
  int32_t owner = Value_Round(v.real);
  CInstance* const self = r.self;
  CInstance* const other = r.other;
  auto runFor = [&](CInstance* inst) {
    r.self = inst;
    // Inside the body, `other` is the instance that was `self` where the with started. Both are
    // restored from the values captured at the start after each run of the body.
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
    // A missing or marked instance runs nothing and is not an error. So does any negative owner
    // not handled above, other than kOwnerAll.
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
    // When several instances are visited, continue moves on to the next instance, break stops the
    // visiting normally, and exit or failure is passed up.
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
  // Cases are tried in order, and the loop stops at the first label that matches or at the first
  // default met. A default placed before a matching case is therefore the one taken. Labels after
  // the taken one are never evaluated.
  for (size_t i = 1; i < count && taken == count; ++i) {
    const RToken& c = n.children[i];
    if (c.kind == kNodeDefault) {
      taken = i;
    } else if (c.kind == kNodeCase) {
      if (!Eval(r, c.children[0], label)) return kFailed;
      // A label matches only a value of the same kind, so a real 2 never matches the string "2".
      // Reals compare with == and strings compare by their text.
      if (label.kind != v.kind) continue;
      if (v.IsReal() ? label.real == v.real : label.str == v.str) taken = i;
    }
  }
  // Statements after the taken marker run in sequence, and later case and default markers are
  // skipped, so control falls through them. When nothing was taken, `taken` equals count and
  // nothing runs.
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
  // ExecSwitch skips case and default markers and never executes them. These handlers run only for
  // markers found outside a switch.
  return FailStatement(r, n.position, "Case statement only allowed inside switch statement.");
}
int ExecDefault(TRun& r, const RToken& n) {
  return FailStatement(r, n.position, "Default statement only allowed inside switch statement.");
}
int ExecNotAStatement(TRun& r, const RToken& n) {
  return FailStatement(r, n.position, "Statement expected.");
}

}  // namespace

// ---- choosing the handlers ----

TNodeStatement StatementOf(const RToken& n) {
  // Chooses the handler for a node once, from its kind and, for assignments and for loops, from
  // its shape. A var declaration does nothing at run time.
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
      return ForOf(n);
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
      // An element assignment gets a fast handler only when every index child has a numeric
      // handler. Local and global owners get their own lists, and every other owner uses the
      // kFastSelf handler.
      if (t.fast == kFastElement && t.children.size() > 1) {
        for (size_t k = 1; k < t.children.size(); ++k)
          if (!HasNumber(t.children[k])) return ExecAssign;
        switch (t.owner) {
          case kOwnerLocal:
            return AssignElementFor<kFastLocal>(n.index);
          case kOwnerGlobal:
            return AssignElementFor<kFastGlobal>(n.index);
          default:
            return AssignElementFor<kFastSelf>(n.index);
        }
      }
      // Assignments to built-in variables, and to targets that are not fixed variables, always
      // take the general ExecAssign.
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
}  // namespace CodeRun
