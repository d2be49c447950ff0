// The function registry.
#include "Code_Function.h"

#include "Code_Error.h"

#include <unordered_map>

#include "Code_Execute.h"

namespace {
struct Registry {
  std::vector<TFunctionRecord> table;
  std::unordered_map<std::string, int32_t> index;  // name -> first index
  Registry() {
#define BUILTIN(name, count) Add(#name, count);
#include "Code_FunctionList.inc"
#undef BUILTIN
    // The language's own functions are there from the start.
    Bind("execute_string", Function_ExecuteString);
    Bind("execute_file", Function_ExecuteFile);
    Bind("show_debug_message", Function_ShowDebugMessage);
  }
  void Bind(const char* name, TBuiltinHandler handler) {
    auto it = index.find(name);
    if (it != index.end()) table[it->second].handler = handler;
  }
  void Add(const char* name, int32_t count) {
    index.emplace(name, static_cast<int32_t>(table.size()));
    table.push_back({name, count, nullptr});
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

const std::vector<TFunctionRecord>& Function_Table() { return TheRegistry().table; }

int32_t Function_Find(const std::string& name) {
  const auto& idx = TheRegistry().index;
  auto it = idx.find(name);
  return it == idx.end() ? -1 : it->second;
}

int32_t Function_ArgumentCount(int32_t index) {
  const auto& t = TheRegistry().table;
  return index >= 0 && index < static_cast<int32_t>(t.size()) ? t[index].argumentCount : -100;
}

void Function_SetHandler(const char* name, TBuiltinHandler handler) {
  int32_t i = Function_Find(name);
  if (i >= 0) TheRegistry().table[i].handler = handler;
}

std::vector<std::string> Function_Missing() {
  std::vector<std::string> out;
  for (const auto& f : TheRegistry().table)
    if (!f.handler) out.push_back(f.name);
  return out;
}

void Function_ReportMissing(int32_t index) {
  std::vector<bool>& reported = ErrorState.missingFunctionReported;
  const auto& t = TheRegistry().table;
  if (index < 0 || index >= static_cast<int32_t>(t.size())) return;
  if (reported.size() < t.size()) reported.resize(t.size(), false);
  if (reported[index]) return;
  reported[index] = true;
  Error_ReportWithContext("Function " + t[index].name + " is not available in this version of the runner.",
                          false);
}
