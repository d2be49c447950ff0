// The executor's hot value helpers: a node's shortcut, the elements of
// declared locals and of variables with a fixed owner, and a node's value
// peeked at or computed as a real without building any value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../Values/Variable_Main.h"
#include "Code_Executor.h"
#include "Code_Main.h"
#include "Code_RunState.h"

namespace CodeRun {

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

// Whether the node has a numeric handler that may succeed.
bool HasNumber(const RToken& n);
}  // namespace CodeRun
