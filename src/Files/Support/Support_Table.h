// A resource table: owned resources indexed by number, with their names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Support_Stream.h"

template <class T>
struct TResourceTable {
  std::vector<std::unique_ptr<T>> items;
  std::vector<std::string> names;

  int Count() const { return static_cast<int>(items.size()); }
  bool Exists(int n) const { return n >= 0 && n < Count() && items[n] != nullptr; }
  T* Get(int n) const { return Exists(n) ? items[n].get() : nullptr; }
  std::string Name(int n) const { return Exists(n) ? names[n] : std::string("<undefined>"); }
  int Find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
      if (items[i] && names[i] == name) return i;
    return -1;
  }
  void Clear() {
    items.clear();
    names.clear();
  }
  void Resize(int n) {
    items.resize(n);
    names.resize(n);
  }
};

// Reads a resource section: version, count, then per slot an exists flag,
// a name and a record. Returns false on a wrong version or a failed record.
template <class T>
bool ReadResourceSection(CStream& s, TResourceTable<T>& table, int32_t version) {
  table.Clear();
  if (ReadInteger(s) != version) return false;
  int32_t n = ReadInteger(s);
  if (n < 0) return false;
  // The slots hold at least an "exists" flag each.
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  table.Resize(n);
  for (int32_t i = 0; i < n; ++i) {
    if (!ReadBoolean(s)) continue;
    table.names[i] = ReadString(s);
    auto item = std::make_unique<T>();
    if (!item->Read(s)) return false;
    table.items[i] = std::move(item);
  }
  return true;
}

template <class T>
void WriteResourceSection(CStream& s, const TResourceTable<T>& table, int32_t version) {
  WriteInteger(s, version);
  WriteInteger(s, table.Count());
  for (int i = 0; i < table.Count(); ++i) {
    WriteBoolean(s, table.items[i] != nullptr);
    if (!table.items[i]) continue;
    WriteString(s, table.names[i]);
    table.items[i]->Write(s);
  }
}
