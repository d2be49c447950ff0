// The executor's numeric attempt: nodes computed as reals without building any value.
//
// Every handler is pure and answers false whenever the general evaluation
// has to run instead (a string, a missing variable, an error to word), so
// that path may simply start over.
#include "Code_Operator.h"
#include "Code_RunEntry.h"
#include "Code_RunValues.h"
#include "Code_Variable.h"

namespace CodeRun {
namespace {

// The "no numeric path" marker. AnnotateNumber and HasNumber test for it by comparing pointers.
bool NumNever(TRun&, const RToken&, double&) { return false; }

bool NumConst(TRun&, const RToken& n, double& d) {
  d = n.value.real;
  return true;
}

template <uint8_t F>
bool NumVariable(TRun& r, const RToken& n, double& d) {
  // A plain variable reads element (0, 0). A missing variable or a non-real value falls back to
  // the general evaluation.
  const RValue* v = FastFindAt<F>(r, n, 0, 0);
  if (!v || v->kind != kValueReal) return false;
  d = v->real;
  return true;
}

bool NumArgument(TRun&, const RToken& n, double& d) {
  // Arguments are numbered from kFirstArgumentVariable. AnnotateNumber chooses this handler only
  // after checking that range.
  const RValue& v = Variable_Arguments()[n.index - kFirstArgumentVariable];
  if (v.kind != kValueReal) return false;
  d = v.real;
  return true;
}

template <uint8_t F>
bool NumElement(TRun& r, const RToken& n, double& d) {
  uint32_t row, column;
  // NumIndex must turn both index children into valid array indices, or the node falls back.
  if (!NumIndex(r, n, row, column)) return false;
  const RValue* v = FastFindAt<F>(r, n, row, column);
  if (!v || v->kind != kValueReal) return false;
  d = v->real;
  return true;
}

// An index held by a declared local, when it is a valid one (as NumIndexOf).
[[gnu::always_inline]] inline bool LocalIndex(const TLocal& l, uint32_t& index) {
  if (!l.set || l.value.kind != kValueReal) return false;
  double d = l.value.real;
  // The negated test also rejects NaN. The upper bound of kArrayRowLength - 0.5 keeps the rounded
  // index below kArrayRowLength.
  if (!(d >= 0 && d < kArrayRowLength - 0.5)) return false;
  constexpr double kTwo52 = 4503599627370496.0;
  // Adding and subtracting 2^52 rounds a double in this range to an integer in the current
  // rounding mode. With the default ties-to-even, 2.5 becomes 2 and 3.5 becomes 4.
  int32_t i = static_cast<int32_t>((d + kTwo52) - kTwo52);
  // The index must also stay below the executor's current array limit.
  if (i >= Executor.maxArrayIndex) return false;
  index = static_cast<uint32_t>(i);
  return true;
}

// a[i, j] with both indices declared locals, the usual shape of code that
// walks a 2D array: NumElement without asking each index how to compute it.
template <uint8_t F>
bool NumElementLocals(TRun& r, const RToken& n, double& d) {
  uint32_t row, column;
  // These read the locals' slots directly. AnnotateNumber picks this handler only when both index
  // children are declared locals.
  if (!LocalIndex(r.slots[n.children[1].slot], row) || !LocalIndex(r.slots[n.children[2].slot], column))
    return false;
  const RValue* v = FastFindAt<F>(r, n, row, column);
  if (!v || v->kind != kValueReal) return false;
  d = v->real;
  return true;
}

template <int OP>
bool NumBinary(TRun& r, const RToken& n, double& d) {
  const RToken& a = n.children[0];
  const RToken& b = n.children[1];
  double x, y;
  // `&&` skips the right operand once the left one fails. Operator_FastReal may itself refuse, for
  // example an operation it leaves to the general path.
  return NumOperand(r, a, x) && NumOperand(r, b, y) && Operator_FastReal(OP, x, y, d);
}

// The right operand is a real constant (as in i < 10 or n mod 7).
template <int OP>
bool NumBinaryConst(TRun& r, const RToken& n, double& d) {
  const RToken& a = n.children[0];
  double x;
  // The right operand is read straight from the constant node and is never evaluated.
  return NumOperand(r, a, x) && Operator_FastReal(OP, x, n.children[1].value.real, d);
}

bool NumNegate(TRun& r, const RToken& n, double& d) {
  const RToken& a = n.children[0];
  if (!NumOperand(r, a, d)) return false;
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
  // One instantiation per operator, so the handler calls Operator_FastReal with a constant
  // operator code.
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

TNodeNumber VariableNumber(uint8_t fast) {
  switch (fast) {
    case kFastLocal:
      return NumVariable<kFastLocal>;
    case kFastSelf:
      return NumVariable<kFastSelf>;
    case kFastOther:
      return NumVariable<kFastOther>;
    case kFastGlobal:
      return NumVariable<kFastGlobal>;
    default:
      return NumNever;
  }
}

// An other-owned element has no numeric handler.
TNodeNumber ElementNumber(uint8_t fast, bool localIndices) {
  if (localIndices) {
    switch (fast) {
      case kFastLocal:
        return NumElementLocals<kFastLocal>;
      case kFastSelf:
        return NumElementLocals<kFastSelf>;
      case kFastGlobal:
        return NumElementLocals<kFastGlobal>;
      default:
        return NumNever;
    }
  }
  switch (fast) {
    case kFastLocal:
      return NumElement<kFastLocal>;
    case kFastSelf:
      return NumElement<kFastSelf>;
    case kFastGlobal:
      return NumElement<kFastGlobal>;
    default:
      return NumNever;
  }
}
}  // namespace

// Reads the `number` and `fast` of the children, so the children must be annotated first. Both
// fields are reset, so a node can be annotated again.
void AnnotateNumber(RToken& n) {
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
      // User variables take the fast kind of their owner. Below the limit, only script argument
      // variables qualify, and only when unqualified or owned by self or other.
      if (n.index >= kBuiltinVariableLimit) {
        n.fast = FastOfOwner(n.owner);
        n.number = VariableNumber(n.fast);
      } else if (static_cast<uint32_t>(n.index - kFirstArgumentVariable) < kScriptArgumentCount &&
                 (n.owner == kOwnerUnqualified || n.owner == kOwnerSelf || n.owner == kOwnerOther)) {
        n.fast = kFastArgument;
        n.number = NumArgument;
      }
      break;
    case kNodeVariable: {
      const RToken& owner = n.children[0];
      if (n.index < kBuiltinVariableLimit || owner.kind != kNodeConstant || !owner.value.IsReal()) break;
      int32_t code = Value_Round(owner.value.real);
      // Element access by other, and any owner without a fast kind, keeps NumNever.
      if (code == kOwnerOther || FastOfOwner(code) == kFastNone) break;
      n.fast = kFastElement;
      n.owner = code;
      bool simpleIndices = true;
      // Each index expression must have its own numeric path.
      for (size_t k = 1; k < n.children.size(); ++k) simpleIndices &= n.children[k].number != NumNever;
      bool localIndices =
          n.children.size() == 3 && n.children[1].fast == kFastLocal && n.children[2].fast == kFastLocal;
      // A node with no index children keeps NumNever even though `fast` is now kFastElement.
      if (simpleIndices && n.children.size() > 1) n.number = ElementNumber(FastOfOwner(code), localIndices);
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
      // Only unary minus gets a numeric path; not, bit-not and unary plus go the general way.
      if (n.index == kTokMinus && n.children[0].number != NumNever) n.number = NumNegate;
      break;
    default:
      break;
  }
  // Nodes that have a numeric handler but no more specific kind are marked as plain numeric.
  if (n.fast == kFastNone && n.number != NumNever) n.fast = kFastNumber;
}

bool HasNumber(const RToken& n) { return n.number != NumNever; }
}  // namespace CodeRun
