// Game-wide variable state: the global variable list, the 16 script
// argument slots and the relative flag of the running action.
#pragma once

#include <cstdint>

#include "Value_RValue.h"
#include "Values_State.h"
#include "Variable_Class.h"

// The ids of `argument` and of argument0 in the built-in variable table
// (argument0 .. argument15 follow in order), known here so that the
// executor can read the slots directly.
constexpr int32_t kArgumentArrayVariable = 44;
constexpr int32_t kFirstArgumentVariable = 45;

inline RValue* Variable_Arguments() { return Variable_CurrentArguments; }
// Installs another set of 16 slots (the executor's script calls).
inline void Variable_SetArguments(RValue* slots) { Variable_CurrentArguments = slots; }

// Empties the global list and the argument slots (game start and restart).
void Variables_Reset();
