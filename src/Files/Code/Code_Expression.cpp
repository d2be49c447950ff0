// The executor's general evaluation of expressions and variable reads, which words every error.
#include "../World/Instance_Main.h"
#include "../World/Option_Main.h"
#include "Code_Operator.h"
#include "Code_Run.h"
#include "Code_Variable.h"
#include "Variable_BuiltIn.h"

namespace CodeRun {

// Fail records the message on the code at that position and returns false, so callers can write
// return Fail(...).
bool Fail(TRun& r, int32_t position, const std::string& message) {
  r.code->Error(position, message);
  return false;
}

// This is the statement-level counterpart of Fail: it returns kFailed instead of false.
int FailStatement(TRun& r, int32_t position, const std::string& message) {
  r.code->Error(position, message);
  return kFailed;
}

// A fixed variable carries its owner and always has index 0. Otherwise child 0 is the owner, and
// children 1 onward are the array indices.
bool Target(TRun& r, const RToken& n, int32_t& owner, int32_t& index) {
  if (n.kind == kNodeFixedVariable) {
    owner = n.owner;
    index = 0;
    return true;
  }
  RValue v;
  const RToken& ownerNode = n.children[0];
  // A constant real owner is rounded directly, without calling Eval.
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
    if (!NumOperand(r, e, d)) {
      if (!Eval(r, e, v)) return false;
      if (!v.IsReal()) return Fail(r, e.position, "Wrong type of array index");
      d = v.real;
    }
    int64_t i = Value_RoundToInt64(d);
    // The checks run in order: negative, then the row length, then the configurable limit, so the
    // first message that applies is the one reported.
    if (i < 0) return Fail(r, e.position, "Negative array index");
    if (i >= kArrayRowLength) return Fail(r, e.position, "Array index >= 32000");
    if (i >= Executor.maxArrayIndex) return Fail(r, e.position, "Array index above the limit");
    // One index i gives i. Two indices, for example [2,5], give 2*kArrayRowLength+5. Each further
    // index multiplies the running value again.
    combined = k == 1 ? i : combined * kArrayRowLength + i;
  }
  index = static_cast<int32_t>(combined);
  return true;
}

namespace {
// The instance an owner code names for reading; null for the lists and for
// owners that name nobody.
CInstance* ReadInstance(TRun& r, int32_t owner) {
  // Self and unqualified both read from self, and all reads from the first instance. Other
  // negative codes, such as global or local, name nobody here.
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
  // Values below kFirstInstanceId are object indices and give that object's first instance. Larger
  // values are instance ids, and a marked instance counts as absent.
  if (owner < kFirstInstanceId) return Instance_First(owner);
  CInstance* inst = Instance_Find(owner);
  return inst && !inst->marked ? inst : nullptr;
}
}  // namespace

// Annotate gave each declared local its position in localIds, so r.slots is indexed in parallel
// with it. Returns null for ids that are not declared locals.
TLocal* LocalOf(TRun& r, int32_t id) {
  const std::vector<int32_t>& ids = r.code->localIds;
  for (size_t k = 0; k < ids.size(); ++k)
    if (ids[k] == id) return &r.slots[k];
  return nullptr;
}

// Rows and cells grow only as far as needed: row 2, column 3 on an empty local gives 3 rows, and
// row 2 gets 4 cells. New cells are default-constructed.
RValue& LocalGrow(TLocal& l, uint32_t row, uint32_t column) {
  if (l.rows.size() < size_t(row) + 1) l.rows.resize(size_t(row) + 1);
  auto& cells = l.rows[row];
  if (cells.size() < size_t(column) + 1) cells.resize(size_t(column) + 1);
  return cells[column];
}

// A false return means only "not found", with no message; ReadFailed words the error. A local
// without a slot falls back to r.locals. Built-in variables of an instance go through
// BuiltinVar_Read.
bool ReadOwned(TRun& r, const RToken& n, int32_t owner, int32_t index, RValue& out) {
  const CVariableList* list = nullptr;
  if (owner == kOwnerGlobal) {
    list = &GlobalVariables;
  } else if (owner == kOwnerLocal) {
    if (TLocal* l = LocalTarget(r, n)) {
      const RValue* v = LocalFind(*l, index);
      if (!v) return false;
      CopyValue(out, *v);
      return true;
    }
    list = r.locals;
  } else {
    CInstance* inst = ReadInstance(r, owner);
    if (!inst) return false;
    if (n.index < kBuiltinVariableLimit) return BuiltinVar_Read(inst, n.index, index, out);
    list = &inst->variables;
  }
  if (!list) return false;
  const RValue* v = list->Find(n.index, index, n.hint);
  if (!v) return false;
  CopyValue(out, *v);
  return true;
}

bool ReadFailed(TRun& r, const RToken& n, int32_t index, RValue& out) {
  // With this option, every failed read yields real 0 instead of an error.
  if (Options.treatUninitializedAs0) {
    out.SetReal(0);
    return true;
  }
  std::string message = "Unknown variable " + Variable_Name(n.index);
  // The array hint appears only when a nonzero index was used.
  if (index != 0) message += " or array index out of bounds";
  return Fail(r, n.position, message);
}

namespace {
bool ReadVariable(TRun& r, const RToken& n, RValue& out) {
  // Peek tries the fast path first. If Target fails, its own message stands, and ReadFailed is not
  // reached.
  if (const RValue* v = Peek(r, n)) {
    CopyValue(out, *v);
    return true;
  }
  int32_t owner, index;
  if (!Target(r, n, owner, index)) return false;
  if (ReadOwned(r, n, owner, index, out)) return true;
  return ReadFailed(r, n, index, out);
}
}  // namespace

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
      // The numeric handler may decline by returning false. The general path then recomputes the
      // value and words any error.
      if (n.fast == kFastNumber && n.number(r, n, d)) {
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
      // The height bound keeps the numeric shortcut to shallow trees.
      if (n.fast == kFastNumber && n.height <= kMaxNumericHeight && n.number(r, n, d)) {
        out.SetReal(d);
        return true;
      }
      const RToken& rightNode = n.children[1];
      if (!EvalOperand(r, n.children[0], out)) return false;
      RValue right;
      // Peeking the right operand reads it in place instead of copying it into right.
      const RValue* rp = Peek(r, rightNode);
      if (!rp) {
        if (!EvalOperand(r, rightNode, right)) return false;
        rp = &right;
      }
      // When both operands are reals and the fast operator handles n.index, the result is written
      // over the left operand. Otherwise Operator_Binary returns error text, which is positioned
      // at the right operand.
      if (out.kind == kValueReal && rp->kind == kValueReal &&
          Operator_FastReal(n.index, out.real, rp->real, d)) {
        out.real = d;
        return true;
      }
      if (const char* error = Operator_Binary(n.index, out, *rp)) return Fail(r, rightNode.position, error);
      return true;
    }
    default:
      // Any node kind that is not an expression ends here.
      return Fail(r, n.position, "(Sub-)expression expected.");
  }
}
}  // namespace CodeRun
