// The state this floor keeps for the running game: the global variables, the
// script argument slots and the relative flag of the running action. The
// runtime replaces it whole to start afresh.
#pragma once

#include <cstdint>

#include "Value_RValue.h"
#include "Variable_Class.h"

constexpr int32_t kScriptArgumentCount = 16;

struct TValuesState {
  CVariableList globals;
  bool argumentRelative = false;
  RValue baseArguments[kScriptArgumentCount];
  // The slots that argument0 .. argument15 name right now. A script call
  // installs a fresh set of 16 for its run, which is the same as saving the
  // caller's slots, zeroing them and restoring them afterwards.
  RValue* currentArguments = baseArguments;

  TValuesState() = default;
  TValuesState(const TValuesState&) = delete;
  TValuesState& operator=(const TValuesState&) = delete;
};

extern TValuesState ValuesState;

inline CVariableList& GlobalVariables = ValuesState.globals;
inline bool& ArgumentRelative = ValuesState.argumentRelative;
inline RValue*& Variable_CurrentArguments = ValuesState.currentArguments;
