// Variable lists and their stream form.
#include "Variable_Class.h"

namespace {
// Set once at start (true per process): the game's setting is asked when a read misses.
TMissingReadsZero g_missingReadsZero = nullptr;
}  // namespace

void Variables_SetMissingReadsZero(TMissingReadsZero ask) { g_missingReadsZero = ask; }

RVariable& CVariableList::FindOrAdd(int32_t id, int32_t& hint) {
  int32_t i = Search(id);
  if (i >= 0) {
    hint = i;
    return vars_[i];
  }
  vars_.emplace_back();
  vars_.back().id = id;
  hint = Count() - 1;
  IndexAdded();
  return vars_.back();
}

void CVariableList::IndexAdded() {
  const size_t count = vars_.size();
  if (count <= size_t(kIndexFrom)) return;
  // At most half the slots in use, so that probes stay short.
  if (index_.empty() || count * 2 > index_.size()) {
    RebuildIndex();
    return;
  }
  IndexAt(static_cast<int32_t>(count) - 1);
}

// Enters a position; a later position of the same id takes the slot of the
// earlier one, as the search from the end would find the later one first.
void CVariableList::IndexAt(int32_t position) {
  const uint32_t mask = static_cast<uint32_t>(index_.size()) - 1;
  const int32_t id = vars_[position].id;
  for (uint32_t slot = Hash(id) & mask;; slot = (slot + 1) & mask) {
    int32_t& i = index_[slot];
    if (i < 0 || vars_[i].id == id) {
      i = position;
      return;
    }
  }
}

void CVariableList::RebuildIndex() {
  index_.clear();
  const size_t count = vars_.size();
  if (count <= size_t(kIndexFrom)) return;
  size_t slots = 64;
  while (slots < count * 4) slots *= 2;
  index_.assign(slots, -1);
  for (size_t i = 0; i < count; ++i) IndexAt(static_cast<int32_t>(i));
}

RValue& CVariableList::Grow(RVariable& v, uint32_t row, uint32_t column) {
  if (v.rows.size() < size_t(row) + 1) v.rows.resize(size_t(row) + 1);
  auto& cells = v.rows[row];
  if (cells.size() < size_t(column) + 1) cells.resize(size_t(column) + 1);
  return cells[column];
}

void CVariableList::Watch(TVariableWatch& watch, int32_t id, int32_t index, RValue* result) {
  watch.result = result;
  watch.list = this;
  watch.id = id;
  watch.index = index;
  watch.next = watches_;
  watches_ = &watch;
}

void CVariableList::Unwatch(TVariableWatch& watch) {
  TVariableWatch** link = &watches_;
  while (*link && *link != &watch) link = &(*link)->next;
  if (*link) *link = watch.next;
  watch.list = nullptr;
  watch.next = nullptr;
}

void CVariableList::Settle(TVariableWatch& watch) {
  if (const RValue* v = Find(watch.id, watch.index, watch.hint)) *watch.result = *v;
  Unwatch(watch);
}

void CVariableList::SettleAll() {
  // The copies below change nothing in the list.
  while (watches_) Settle(*watches_);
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
  if (!g_missingReadsZero || !g_missingReadsZero()) return false;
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
void CVariableList::ReadFrom(CStream& s) {
  Clear();  // also settles the watches
  if (ReadInteger(s) != kVariableStreamVersion) return;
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
  RebuildIndex();
}
