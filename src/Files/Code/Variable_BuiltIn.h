// Built-in variables: names that code reads and writes like variables but
// that are backed by the runner's state. Ids are positions in the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "../Values/Value_RValue.h"

// A getter yields the value of the variable for the instance (reads never
// fail); a setter stores it, answering false when it refuses the value.
using TVariableGetter = bool (*)(CInstance* instance, int32_t index, RValue& out);
using TVariableSetter = bool (*)(CInstance* instance, int32_t index, const RValue& value);

struct TBuiltinVariable {
  std::string name;
  TVariableGetter getter = nullptr;  // null until the unit that owns the state binds it
  TVariableSetter setter = nullptr;
  bool settable = false;
  std::string description;  // what it holds, in one short line
};

constexpr int32_t kBuiltinVariableMax = 500;

int32_t BuiltinVar_Count();
const TBuiltinVariable& BuiltinVar_Get(int32_t id);
// Exact, case-sensitive; -1 when none.
int32_t BuiltinVar_Find(const std::string& name);
// "<unknown built-in variable>" outside the table.
std::string BuiltinVar_Name(int32_t id);
// Binds the handlers of a listed variable (by the unit that owns its state);
// false when no variable has that name.
bool BuiltinVar_SetHandlers(const char* name, TVariableGetter getter, TVariableSetter setter);

// One row of a unit's bindings, and binding a whole table of them.
struct TVariableBinding {
  const char* name;
  TVariableGetter getter;
  TVariableSetter setter;
};
// Returns the names of the rows that name no listed variable, each with
// "where" after it, one per line; empty when every row was bound.
template <size_t N>
std::string BuiltinVar_Bind(const TVariableBinding (&rows)[N], const char* where) {
  std::string unknown;
  for (const TVariableBinding& row : rows)
    if (!BuiltinVar_SetHandlers(row.name, row.getter, row.setter))
      unknown += std::string("\n  ") + row.name + " (" + where + " variables): not in the variable list";
  return unknown;
}

// Read and write as the executor does them. A variable whose handlers are
// not bound yet reports that once per access and reads as 0 (its write is
// dropped). A write to a read-only variable, or one the setter refuses,
// fails without any message.
bool BuiltinVar_Read(CInstance* instance, int32_t id, int32_t index, RValue& out);
bool BuiltinVar_Write(CInstance* instance, int32_t id, int32_t index, const RValue& value);
