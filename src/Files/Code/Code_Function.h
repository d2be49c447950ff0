// The function registry: every built-in function by name, with its argument
// count, in registration order (the index is the function's number), and how
// the function libraries bind their handlers to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../Values/Value_RValue.h"

struct TFunctionRecord {
  std::string name;
  int32_t argumentCount;              // -1: any number from 0 to 16
  TBuiltinHandler handler = nullptr;  // null until its library provides it
};

// The number of functions in the list, counted from the list itself.
constexpr int32_t Function_ListCount() {
  int32_t n = 0;
#define BUILTIN(name, count) ++n;
#include "Code_FunctionList.inc"
#undef BUILTIN
  return n;
}

// The table is filled once at start-up and never changes afterwards.
const std::vector<TFunctionRecord>& Function_Table();
// First match in registration order, case-sensitive; -1 when there is none.
int32_t Function_Find(const std::string& name);
// The stored count, or -100 for an index outside the table.
int32_t Function_ArgumentCount(int32_t index);

// ---- binding handlers ------------------------------------------------------

// The parameter list every handler is written with:
//   void F_abs(BUILTIN_ARGS) { result.SetReal(std::fabs(args[0].real)); }
// self and other are the calling instances (null outside an instance), argc
// the number of values passed, result starts as real 0, and args holds at
// least the listed count of values.
#define BUILTIN_ARGS CInstance *self, CInstance *other, int32_t argc, RValue &result, const RValue *args

// One row of a library's table: a name of the function list, its handler,
// and what the function does in one short line (its arguments by name), as
// `tessaly functions` and docs/FUNCTIONS.md show it:
//   {"abs", F_abs, "the absolute value of x"},
struct TFunctionBinding {
  const char* name;
  TBuiltinHandler handler;
  const char* description = nullptr;
};
using TFunctionBindings = std::span<const TFunctionBinding>;

// A function library as the registry sees it: a name for messages, and the
// table it declares (a constant array returned as a span).
struct TFunctionLibrary {
  const char* name;
  TFunctionBindings bindings;
};

// Binds the rows whose names are in the list and returns the names that are
// not (those bind nothing).
std::vector<std::string> Function_Bind(TFunctionBindings bindings);
// Binds the tables of the libraries in order. Returns the empty string when
// every row names a listed function with a handler and no name is bound by
// two libraries; otherwise a message naming each faulty row and its library.
// The rows that are right are bound either way.
std::string Functions_Register(std::span<const TFunctionLibrary> libraries);
// Every function library of the program, in binding order.
std::span<const TFunctionLibrary> Functions_Libraries();
// What the functions of the list that no library binds yet will do, one row
// each; a name leaves this table when a library binds it, so that every
// function is described in exactly one place.
struct TFunctionNote {
  const char* name;
  const char* description;
};
std::span<const TFunctionNote> Functions_NotProvided();
// Binds every function library, then the built-in variables. Called once at
// program start; the returned message, when not empty, means the program was
// built with a table that does not match the list: the caller shows it and
// stops. Calling it again binds the same handlers again.
std::string Functions_RegisterAll();

// Replaces the handler of one listed function (tests put a stand-in there and
// restore the old one); false, and nothing bound, for a name not in the list.
bool Function_SetHandler(const char* name, TBuiltinHandler handler);
// The names that have no handler yet.
std::vector<std::string> Function_Missing();

// Reports, once per function and run, that a listed function has no handler
// yet; later calls stay silent so that a game calling it every step is not
// drowned in messages. The calling code goes on.
void Function_ReportMissing(int32_t index);
