// The function registry: every built-in function by name, with its argument
// count, in registration order (the index is the function's number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Code_Value.h"

struct TFunctionRecord {
  std::string name;
  int32_t argumentCount;  // -1: any number from 0 to 16
  TBuiltinHandler handler = nullptr;  // null until its library provides it
};

// The table is filled once at start-up and never changes afterwards.
const std::vector<TFunctionRecord>& Function_Table();
// First match in registration order, case-sensitive; -1 when there is none.
int32_t Function_Find(const std::string& name);
// The stored count, or -100 for an index outside the table.
int32_t Function_ArgumentCount(int32_t index);

// Binds the handler of a listed function; each function library calls this
// for its own functions once at start-up (see Functions_RegisterAll).
void Function_SetHandler(const char* name, TBuiltinHandler handler);
// Binds every function library's handlers. Called once at program start.
void Functions_RegisterAll();
// The names that have no handler yet.
std::vector<std::string> Function_Missing();

// Reports, once per function and run, that a listed function has no handler
// yet; later calls stay silent so that a game calling it every step is not
// drowned in messages. The calling code goes on.
void Function_ReportMissing(int32_t index);
