// CVariableList: the user variables of an instance, of the game (global) or
// of one run of code (declared locals), each with its array storage.
#pragma once

#include <cstdint>
#include <vector>

#include "../Support/Support_Stream.h"
#include "Code_Value.h"

constexpr int32_t kArrayRowLength = 32000;  // a[i, j] is combined index i * 32000 + j
constexpr int32_t kVariableStreamVersion = 440;

struct RVariable {
  int32_t id = 0;
  RValue value;  // also array element 0
  // Row r holds the elements with combined index r * 32000 .. r * 32000 + 31999;
  // element 0 of row 0 is never used (it is the plain value).
  std::vector<std::vector<RValue>> rows;
};

// Called before any list changes (null when nobody needs to know): the
// executor keeps the result of a run as a reference to the variable last
// assigned and turns it into a copy before that variable could change.
extern void (*Variable_ChangeHook)();

class CVariableList {
 public:
  CVariableList() = default;
  CVariableList(const CVariableList& other) : vars_(other.vars_) {}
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
  }
  // A deep copy: later changes to either list do not show in the other.
  void CopyFrom(const CVariableList& other) {
    BeforeChange();
    vars_ = other.vars_;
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
    if (hint >= 0 && hint < Count() && vars_[hint].id == id) {
      const RVariable& v = vars_[hint];
      if (index == 0) return &v.value;
      size_t r = static_cast<uint32_t>(index) / kArrayRowLength;
      size_t c = static_cast<uint32_t>(index) % kArrayRowLength;
      if (r < v.rows.size() && c < v.rows[r].size()) return &v.rows[r][c];
      return nullptr;
    }
    return FindSlow(id, index, hint);
  }
  // The element, created (real 0) when missing, for changing it.
  RValue& Slot(int32_t id, int32_t index, int32_t& hint);
  // The element for changing it in place, or null when it does not exist.
  RValue* FindForChange(int32_t id, int32_t index, int32_t& hint) {
    BeforeChange();
    return const_cast<RValue*>(Find(id, index, hint));
  }

  void WriteTo(CStream& s) const;
  // Clears first; a stream of another version leaves the list empty.
  void ReadFrom(CStream& s);

 private:
  const RValue* FindSlow(int32_t id, int32_t index, int32_t& hint) const;
  static void BeforeChange() {
    if (Variable_ChangeHook) Variable_ChangeHook();
  }
  int32_t IndexOf(int32_t id, int32_t& hint) const {
    int32_t n = Count();
    if (hint >= 0 && hint < n && vars_[hint].id == id) return hint;
    for (int32_t i = n - 1; i >= 0; --i)
      if (vars_[i].id == id) return hint = i;
    return -1;
  }
  std::vector<RVariable> vars_;
};
