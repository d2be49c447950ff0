// The function registry.
#include "Code_Function.h"

#include <unordered_map>

#include "../Support/Support_Error.h"

namespace {
struct Registry {
  std::vector<TFunctionRecord> table;
  // `emplace` keeps the first entry for a name, so a later duplicate in the list is never found by
  // name.
  std::unordered_map<std::string, int32_t> index;  // name -> first index
  Registry() {
// Each BUILTIN(name, count) line of the list becomes Add("name", count); `#name` turns the bare
// name into a string.
#define BUILTIN(name, count) Add(#name, count);
#include "Code_FunctionList.inc"
#undef BUILTIN
  }
  // Sets the handler of the first table entry with this name only. An unlisted name changes
  // nothing.
  bool Bind(const char* name, TBuiltinHandler handler) {
    auto it = index.find(name);
    if (it == index.end()) return false;
    table[it->second].handler = handler;
    return true;
  }
  void Add(const char* name, int32_t count) {
    index.emplace(name, static_cast<int32_t>(table.size()));
    table.push_back({name, count, nullptr});
  }
};

// The built-in functions, bound once at start (per process).
Registry& TheRegistry() {
  // A function-local static, so it is built on the first call; C++ makes that first initialization
  // thread-safe.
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
  // -100 is kept apart from -1, which in the table means any number of arguments.
  return index >= 0 && index < static_cast<int32_t>(t.size()) ? t[index].argumentCount : -100;
}

std::vector<std::string> Function_Bind(TFunctionBindings bindings) {
  std::vector<std::string> unknown;
  for (const TFunctionBinding& b : bindings)
    if (!TheRegistry().Bind(b.name, b.handler)) unknown.push_back(b.name);
  return unknown;
}

std::string Functions_Register(std::span<const TFunctionLibrary> libraries) {
  std::string problems;
  auto problem = [&](const std::string& text) { problems += "\n  " + text; };
  std::unordered_map<std::string, const char*> boundBy;  // name -> the first library binding it
  for (const TFunctionLibrary& library : libraries) {
    const std::string where = std::string(" (") + library.name + " functions)";
    for (const TFunctionBinding& b : library.bindings) {
      // `emplace` inserts only a new name; otherwise `first` points at the library that bound it
      // first. Function_Bind below still binds the duplicate row, so the later library's handler
      // replaces the earlier one.
      auto [first, isNew] = boundBy.emplace(b.name, library.name);
      if (!isNew)
        problem(std::string(b.name) + where + ": already bound by the " + first->second + " functions");
      // A row with a null handler is still bound, which leaves that function without a handler.
      if (!b.handler) problem(std::string(b.name) + where + ": no handler");
    }
    for (const std::string& name : Function_Bind(library.bindings))
      problem(name + where + ": not in the function list");
  }
  if (problems.empty()) return problems;
  // Each problem begins with a newline and two spaces, so the header is followed by one indented
  // line per faulty row.
  return "The built-in function tables do not match the function list:" + problems;
}

bool Function_SetHandler(const char* name, TBuiltinHandler handler) {
  return TheRegistry().Bind(name, handler);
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
  // The flags live in ErrorState and grow to the table size on first use. An index outside the
  // table was already ignored above.
  if (reported.size() < t.size()) reported.resize(t.size(), false);
  if (reported[index]) return;
  reported[index] = true;
  Error_ReportWithContext("Function " + t[index].name + " is not available in this version of the runner.",
                          false);
}
