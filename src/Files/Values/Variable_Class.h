// CVariableList: the user variables of an instance, of the game (global) or
// of one run of code (declared locals), each with its array storage.
#pragma once

#include <cstdint>
#include <vector>

#include "../Support/Support_Stream.h"
#include "Value_RValue.h"

constexpr int32_t kArrayRowLength = 32000;  // a[i, j] is combined index i * 32000 + j
constexpr int32_t kVariableStreamVersion = 440;

struct RVariable {
  int32_t id = 0;
  RValue value;  // also array element 0
  // Row r holds the elements with combined index r * 32000 .. r * 32000 + 31999;
  // element 0 of row 0 is never used (it is the plain value).
  std::vector<std::vector<RValue>> rows;
};

// Whether a variable never assigned reads as 0: a setting of the game, handed
// in at start as the question to ask when a read misses.
using TMissingReadsZero = bool (*)();
void Variables_SetMissingReadsZero(TMissingReadsZero ask);

class CVariableList;

// A reference to an element kept instead of a copy of it: the executor
// holds the result of a run as the variable it assigned last, so that
// `s += "x"` in a loop never copies s. Before anything in the list changes,
// and when the list goes away, the list copies the element into `result`
// and lets go of the watch.
struct TVariableWatch {
  RValue* result = nullptr;
  CVariableList* list = nullptr;  // null while nothing is watched
  TVariableWatch* next = nullptr;
  int32_t id = 0;
  int32_t index = 0;
  int32_t hint = -1;
};

class CVariableList {
 public:
  CVariableList() = default;
  CVariableList(const CVariableList& other) : vars_(other.vars_), index_(other.index_) {}
  CVariableList& operator=(const CVariableList& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~CVariableList() { BeforeChange(); }

  int32_t Count() const { return static_cast<int32_t>(vars_.size()); }
  const RVariable& Variable(int32_t i) const { return vars_[i]; }

  void Clear() {
    BeforeChange();
    vars_.clear();
    index_.clear();
  }
  // A deep copy: later changes to either list do not show in the other.
  void CopyFrom(const CVariableList& other) {
    BeforeChange();
    vars_ = other.vars_;
    index_ = other.index_;
  }

  // Stores a copy of the value; creates the variable and grows its array as
  // needed. Never fails.
  void Set(int32_t id, int32_t index, const RValue& value);
  // Reads an element: fails when the variable is missing or the element lies
  // outside the stored rows, unless uninitialised variables count as 0.
  bool Get(int32_t id, int32_t index, RValue& out) const;

  // The executor's paths. `hint` remembers where the variable was found last
  // time: ids are unique within a list, so a hint that still names the id is
  // always right, and a stale one only costs a search.
  const RValue* Find(int32_t id, int32_t index, int32_t& hint) const {
    return FindAt(id, static_cast<uint32_t>(index) / kArrayRowLength,
                  static_cast<uint32_t>(index) % kArrayRowLength, hint);
  }
  // The same with the row and column apart (a[i, j] is row i, column j; a[i]
  // is row 0, column i), which saves array code the division.
  [[gnu::always_inline]] const RValue* FindAt(int32_t id, uint32_t row, uint32_t column,
                                              int32_t& hint) const {
    const RVariable* v = Hinted(id, hint);
    if (!v) [[unlikely]] {
      int32_t i = Search(id);
      if (i < 0) return nullptr;
      hint = i;
      v = &vars_[i];
    }
    if ((row | column) == 0) return &v->value;
    return Cell(*v, row, column);
  }
  // The element, created (real 0) when missing, for changing it.
  RValue& Slot(int32_t id, int32_t index, int32_t& hint) {
    return SlotAt(id, static_cast<uint32_t>(index) / kArrayRowLength,
                  static_cast<uint32_t>(index) % kArrayRowLength, hint);
  }
  RValue& SlotAt(int32_t id, uint32_t row, uint32_t column, int32_t& hint) {
    BeforeChange();
    RVariable* v = const_cast<RVariable*>(Hinted(id, hint));
    if (!v) [[unlikely]]
      v = &FindOrAdd(id, hint);
    if ((row | column) == 0) return v->value;
    if (RValue* cell = const_cast<RValue*>(Cell(*v, row, column))) [[likely]]
      return *cell;
    return Grow(*v, row, column);
  }
  // The element for changing it in place, or null when it does not exist.
  RValue* FindForChange(int32_t id, int32_t index, int32_t& hint) {
    BeforeChange();
    return const_cast<RValue*>(Find(id, index, hint));
  }
  RValue* FindAtForChange(int32_t id, uint32_t row, uint32_t column, int32_t& hint) {
    BeforeChange();
    return const_cast<RValue*>(FindAt(id, row, column, hint));
  }

  // Watches element `index` of variable `id` for `result` (see
  // TVariableWatch); the watch must not be watching anything yet.
  void Watch(TVariableWatch& watch, int32_t id, int32_t index, RValue* result);
  // Lets go of the watch without copying anything.
  void Unwatch(TVariableWatch& watch);
  // Copies the element into the watch's result and lets go of it.
  void Settle(TVariableWatch& watch);

  void WriteTo(CStream& s) const;
  // Clears first; a stream of another version leaves the list empty.
  void ReadFrom(CStream& s);

 private:
  // Element i of a vector, or null past its end. The bound is checked in
  // bytes rather than as a count, which spares these hot paths a division
  // by the element size.
  template <class T>
  [[gnu::always_inline]] static const T* At(const std::vector<T>& v, size_t i) {
    size_t bytes =
        reinterpret_cast<const char*>(v.data() + v.size()) - reinterpret_cast<const char*>(v.data());
    return i * sizeof(T) < bytes ? v.data() + i : nullptr;
  }
  [[gnu::always_inline]] const RVariable* Hinted(int32_t id, int32_t hint) const {
    const RVariable* v = At(vars_, static_cast<uint32_t>(hint));
    return v && v->id == id ? v : nullptr;
  }
  // An element of a row, or null outside the stored rows.
  [[gnu::always_inline]] static const RValue* Cell(const RVariable& v, uint32_t row, uint32_t column) {
    const std::vector<RValue>* r = At(v.rows, row);
    return r ? At(*r, column) : nullptr;
  }
  // Where the variable is, or -1. Small lists are searched from the newest
  // backwards; larger ones through the index, which gives the same answer.
  int32_t Search(int32_t id) const {
    if (index_.empty()) {
      for (int32_t i = Count() - 1; i >= 0; --i)
        if (vars_[i].id == id) return i;
      return -1;
    }
    const uint32_t mask = static_cast<uint32_t>(index_.size()) - 1;
    for (uint32_t slot = Hash(id) & mask;; slot = (slot + 1) & mask) {
      int32_t i = index_[slot];
      if (i < 0 || vars_[i].id == id) return i;
    }
  }
  static uint32_t Hash(int32_t id) {
    uint32_t h = static_cast<uint32_t>(id) * 0x9E3779B9u;
    return h ^ (h >> 16);
  }
  void IndexAdded();
  void IndexAt(int32_t position);
  void RebuildIndex();
  void BeforeChange() {
    if (watches_) [[unlikely]]
      SettleAll();
  }
  RVariable& FindOrAdd(int32_t id, int32_t& hint);
  static RValue& Grow(RVariable& v, uint32_t row, uint32_t column);
  void SettleAll();

  std::vector<RVariable> vars_;
  // Positions in vars_ by id (open addressing, -1 = empty slot), kept once a
  // list has more than kIndexFrom variables, so that finding or adding one
  // does not walk the whole list. It never moves a variable: positions are
  // the listing order, the order of the stream form and what hints remember.
  static constexpr int32_t kIndexFrom = 16;
  std::vector<int32_t> index_;
  TVariableWatch* watches_ = nullptr;  // the watches on this list, latest first
};
