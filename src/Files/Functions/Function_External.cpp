// External functions: game code defines a function of a shared library it
// ships (library, name, convention, kinds) and calls it by the id it got.
// Only functions the library service resolved by name are ever called; an id
// is nothing but a place in the table.
#include "Function_External.h"

#include <cstdio>

#include "../Platform/Platform_Library.h"
#include "../World/DataFile_Main.h"
#include "../World/Game_State.h"
#include "Function_Args.h"
#include "Functions_State.h"

using builtin::Int;
using builtin::Report;

namespace {
constexpr int32_t kStringKind = 1;

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A library the game already used under this name (any letter case), else
// the one the library service loads; null when none loads, with the reason
// on standard error so that a player can tell what the game is missing.
TLibrary* FindOrLoad(const std::string& name) {
  for (const RFunction& f : ExternalFunctions)
    if (SameNameIgnoringCase(f.libraryName, name)) return f.library;
  std::vector<std::string> folders;
  if (!Game.fileFolder.empty()) folders.push_back(Game.fileFolder);
  folders.push_back(".");
  std::string problem;
  TLibrary* library = Library_Load(name, folders, problem);
  if (!library) {
    std::fprintf(stderr, "tessaly: %s\n", problem.c_str());
    std::fflush(stderr);
  }
  return library;
}

bool RefusedInSecureMode() {
  if (!SecureMode) return false;
  Report("In secure mode you cannot use DLLs");
  return true;
}

// Defines and reports a failure as every define function does.
void DefineInto(RValue& result, const std::string& library, const std::string& function, int32_t convention,
                int32_t resultKind, int32_t count, const int32_t* kinds) {
  int32_t id = External_Define(library, function, convention, resultKind, count, kinds);
  if (id < 0) Report("Error defining an external function.");
  result.SetReal(id);
}

// external_define(dll, name, convention, result kind, n, kind1, ..., kindn)
void F_external_define(BUILTIN_ARGS) {
  if (RefusedInSecureMode()) return;
  if (argc <= 4 || argc != Int(args[4]) + 5) return Report("Wrong number of arguments to external_define()");
  const int32_t n = Int(args[4]);
  if (n > kLibraryMaxArguments) return Report("DLL functions can have at most 12 arguments");
  int32_t kinds[kLibraryMaxArguments] = {};
  for (int32_t i = 0; i < n; ++i) {
    kinds[i] = Int(args[5 + i]);
    if (n > 4 && kinds[i] != 0)
      return Report("DLL functions with more than 4 arguments cannot have string arguments");
  }
  DefineInto(result, args[0].str, args[1].str, Int(args[2]), Int(args[3]), n, kinds);
}

// external_define0..4(dll, name, kind1, ..., kindN, result kind): any kinds,
// cdecl. external_define5..8(dll, name, result kind): N reals.
template <int N>
void F_external_defineN(BUILTIN_ARGS) {
  if (RefusedInSecureMode()) return;
  int32_t kinds[kLibraryMaxArguments] = {};
  int32_t resultAt = 2;
  if constexpr (N <= 4) {
    for (int i = 0; i < N; ++i) kinds[i] = Int(args[2 + i]);
    resultAt = 2 + N;
  }
  DefineInto(result, args[0].str, args[1].str, 0, Int(args[resultAt]), N, kinds);
}

// external_call(id, values...) and external_call0..8: a wrong id or a wrong
// number of values calls nothing and gives real 0.
void F_external_call(BUILTIN_ARGS) {
  if (RefusedInSecureMode()) return;
  if (argc < 1) return;
  const int32_t id = Int(args[0]);
  if (id < 0 || static_cast<size_t>(id) >= ExternalFunctions.size()) return;
  const RFunction& f = ExternalFunctions[id];
  if (argc - 1 != f.argumentCount) return;
  // Each value goes as the kind defined for its place, whatever its own.
  TLibraryArgument values[kLibraryMaxArguments];
  for (int32_t i = 0; i < f.argumentCount; ++i) {
    if (f.argumentKinds[i] == kStringKind)
      values[i].text = args[1 + i].str.c_str();
    else
      values[i].real = args[1 + i].real;
  }
  TLibraryResult r = Library_Call(*f.entry, values);
  if (f.resultKind == kStringKind)
    result.SetString(r.text ? std::string(r.text) : std::string());
  else
    result.SetReal(r.real);
}

constexpr TFunctionBinding kFunctions[] = {
    {"external_define", F_external_define,
     "defines a function of a native library (dll, name, calltype, restype, n, then n argument types); its "
     "id, or -1"},
    {"external_call", F_external_call, "calls external function id with the values that follow; its result"},
    {"external_define0", F_external_defineN<0>,
     "defines a native library function without arguments (dll, name, restype); its id, or -1"},
    {"external_call0", F_external_call, "calls external function id without arguments; its result"},
    {"external_define1", F_external_defineN<1>,
     "defines a native library function of one argument (dll, name, arg1type, restype); its id, or -1"},
    {"external_call1", F_external_call, "calls external function id with one argument; its result"},
    {"external_define2", F_external_defineN<2>,
     "defines a native library function of two arguments (dll, name, 2 argument types, restype); its id, or "
     "-1"},
    {"external_call2", F_external_call, "calls external function id with two arguments; its result"},
    {"external_define3", F_external_defineN<3>,
     "defines a native library function of three arguments (dll, name, 3 argument types, restype); its id, "
     "or -1"},
    {"external_call3", F_external_call, "calls external function id with three arguments; its result"},
    {"external_define4", F_external_defineN<4>,
     "defines a native library function of four arguments (dll, name, 4 argument types, restype); its id, or "
     "-1"},
    {"external_call4", F_external_call, "calls external function id with four arguments; its result"},
    {"external_define5", F_external_defineN<5>,
     "defines a native library function of five real arguments (dll, name, restype); its id, or -1"},
    {"external_call5", F_external_call, "calls external function id with five arguments; its result"},
    {"external_define6", F_external_defineN<6>,
     "defines a native library function of six real arguments (dll, name, restype); its id, or -1"},
    {"external_call6", F_external_call, "calls external function id with six arguments; its result"},
    {"external_define7", F_external_defineN<7>,
     "defines a native library function of seven real arguments (dll, name, restype); its id, or -1"},
    {"external_call7", F_external_call, "calls external function id with seven arguments; its result"},
    {"external_define8", F_external_defineN<8>,
     "defines a native library function of eight real arguments (dll, name, restype); its id, or -1"},
    {"external_call8", F_external_call, "calls external function id with eight arguments; its result"},
};
}  // namespace

int32_t External_Define(const std::string& library, const std::string& function, int32_t convention,
                        int32_t resultKind, int32_t count, const int32_t* kinds) {
  if (count < 0 || count > kLibraryMaxArguments) return -1;
  TLibraryKind argumentKinds[kLibraryMaxArguments];
  for (int32_t i = 0; i < count; ++i) {
    argumentKinds[i] = kinds[i] == kStringKind ? TLibraryKind::String : TLibraryKind::Real;
    if (count > 4 && argumentKinds[i] == TLibraryKind::String) return -1;
  }
  TLibrary* handle = FindOrLoad(library);
  if (!handle) return -1;
  const TLibraryKind returns = resultKind == kStringKind ? TLibraryKind::String : TLibraryKind::Real;
  auto entry = Library_Prepare(handle, function, std::span(argumentKinds, count), returns);
  if (!entry) {
    std::fprintf(stderr, "tessaly: library \"%s\" has no function \"%s\"\n", library.c_str(),
                 function.c_str());
    std::fflush(stderr);
    return -1;
  }
  RFunction f;
  f.libraryName = library;
  f.library = handle;
  f.functionName = function;
  f.entry = std::move(entry);
  f.convention = convention;
  f.argumentCount = count;
  for (int32_t i = 0; i < count; ++i) f.argumentKinds[i] = kinds[i] == kStringKind ? kStringKind : 0;
  f.resultKind = resultKind == kStringKind ? kStringKind : 0;
  ExternalFunctions.push_back(std::move(f));
  return static_cast<int32_t>(ExternalFunctions.size() - 1);
}

TFunctionBindings Function_External_Bindings() { return kFunctions; }
