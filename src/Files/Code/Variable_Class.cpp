// Variable lists and their stream form.
#include "Variable_Class.h"

#include "../World/Option_Main.h"

// Holds a list's variables in a vector searched by id, with element 0 in the plain value and
// higher combined indexes in rows of 32000, and saves and loads lists in a versioned stream. Set
// goes through Slot, which creates what is missing, while Get and FindSlow only look. Slot, Clear,
// CopyFrom, FindForChange and the destructor run Variable_ChangeHook before touching the vector.
void (*Variable_ChangeHook)() = nullptr;

const RValue* CVariableList::FindSlow(int32_t id, int32_t index, int32_t& hint) const {
  int32_t i = IndexOf(id, hint);
  if (i < 0) return nullptr;
  const RVariable& v = vars_[i];
  if (index == 0) return &v.value;
  // Index 64005 gives row 2, column 5; going through uint32_t turns a negative index into a large
  // row number rather than a negative one.
  size_t r = static_cast<uint32_t>(index) / kArrayRowLength;
  size_t c = static_cast<uint32_t>(index) % kArrayRowLength;
  if (r >= v.rows.size() || c >= v.rows[r].size()) return nullptr;
  return &v.rows[r][c];
}

RValue& CVariableList::Slot(int32_t id, int32_t index, int32_t& hint) {
  BeforeChange();
  int32_t i = IndexOf(id, hint);
  if (i < 0) {
    // A new variable goes at the end and the hint is pointed at it; the append can reallocate the
    // vector, one reason the hook ran first.
    vars_.emplace_back();
    vars_.back().id = id;
    i = hint = Count() - 1;
  }
  RVariable& v = vars_[i];
  if (index == 0) return v.value;
  size_t r = static_cast<uint32_t>(index) / kArrayRowLength;
  size_t c = static_cast<uint32_t>(index) % kArrayRowLength;
  if (v.rows.size() < r + 1) v.rows.resize(r + 1);
  auto& row = v.rows[r];
  if (row.size() < c + 1) row.resize(c + 1);
  return row[c];
}

void CVariableList::Set(int32_t id, int32_t index, const RValue& value) {
  int32_t hint = -1;
  Slot(id, index, hint) = value;
}

bool CVariableList::Get(int32_t id, int32_t index, RValue& out) const {
  int32_t hint = -1;
  if (const RValue* v = Find(id, index, hint)) {
    out = *v;
    return true;
  }
  if (!Options.treatUninitializedAs0) return false;
  out = RValue();
  return true;
}

static void WriteValue(CStream& s, const RValue& v) {
  WriteInteger(s, v.kind);
  WriteReal(s, v.real);
  WriteString(s, v.str);
}

static RValue ReadValue(CStream& s) {
  RValue v;
  v.kind = ReadInteger(s) == kValueString ? kValueString : kValueReal;
  v.real = ReadReal(s);
  v.str = ReadString(s);
  return v;
}

void CVariableList::WriteTo(CStream& s) const {
  WriteInteger(s, kVariableStreamVersion);
  WriteInteger(s, Count());
  for (const auto& v : vars_) {
    WriteInteger(s, v.id);
    WriteValue(s, v.value);
    WriteInteger(s, static_cast<int32_t>(v.rows.size()));
    for (const auto& row : v.rows) {
      WriteInteger(s, static_cast<int32_t>(row.size()));
      for (const auto& e : row) WriteValue(s, e);
    }
  }
}

// Every count is checked against the bytes left (a value takes at least 16
// of them), so a broken stream cannot make us allocate more than it holds.
static int32_t ReadCount(CStream& s, size_t minBytesEach) {
  int32_t n = ReadInteger(s);
  // The product is taken in 64 bits so it cannot overflow: 1000 values of 16 bytes need 16000
  // bytes left.
  if (n < 0 || static_cast<uint64_t>(n) * minBytesEach > s.Remaining())
    throw EStreamReadError("Stream read error");
  return n;
}

void CVariableList::ReadFrom(CStream& s) {
  Clear();  // also tells the executor
  if (ReadInteger(s) != kVariableStreamVersion) return;
  // 24 bytes per variable: its id, one value of at least 16, and its row count.
  int32_t count = ReadCount(s, 24);
  vars_.reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    RVariable v;
    v.id = ReadInteger(s);
    v.value = ReadValue(s);
    int32_t rowCount = ReadCount(s, 4);
    v.rows.resize(rowCount);
    for (auto& row : v.rows) {
      int32_t n = ReadCount(s, 16);
      row.reserve(n);
      for (int32_t e = 0; e < n; ++e) row.push_back(ReadValue(s));
    }
    vars_.push_back(std::move(v));
  }
}
