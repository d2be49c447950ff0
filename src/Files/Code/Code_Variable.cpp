// The user variable name table.
#include "Code_Variable.h"

#include <unordered_map>
#include <vector>

#include "Variable_BuiltIn.h"

namespace {
struct TUserNames {
  std::vector<std::string> names;
  std::unordered_map<std::string, int32_t> ids;
};

// Every name ever given a number keeps it, so that code compiled once stays
// valid for any game (per process).
TUserNames& UserNames() {
  static TUserNames table;
  return table;
}
}  // namespace

int32_t Variable_Id(const std::string& name) {
  int32_t builtin = BuiltinVar_Find(name);
  if (builtin >= 0) return builtin;
  auto& t = UserNames();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  int32_t id = kFirstUserVariable + static_cast<int32_t>(t.names.size());
  t.names.push_back(name);
  t.ids.emplace(name, id);
  return id;
}

std::string Variable_Name(int32_t id) {
  if (id < kBuiltinVariableLimit) return BuiltinVar_Name(id);
  const auto& names = UserNames().names;
  int64_t i = int64_t(id) - kFirstUserVariable;
  if (i < 0 || i >= static_cast<int64_t>(names.size())) return "<unknown variable>";
  return names[i];
}

int32_t Variable_UserCount() { return static_cast<int32_t>(UserNames().names.size()); }
