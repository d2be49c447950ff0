// The built-in variables of the running instance: position, motion, alarms,
// sprite and animation, path and time line.
#pragma once

#include <cstdint>
#include <string>

#include "../Values/Value_RValue.h"

// Binds the getters and setters of the instance variables to their rows of
// the built-in variable table (id and object_index belong to the language).
std::string InstanceVariables_Register();

// What every boolean variable takes from an assigned value: true when the
// value rounded to an integer is above 0.5, so 0.5 is false and 0.6 true.
inline bool Variable_AsBool(const RValue& v) { return Value_RoundHalfEven(v.real) > 0.5; }

// An array variable's element for a combined index: outside 0..count-1 the
// first element stands in.
inline int32_t Variable_Element(int32_t index, int32_t count) {
  return index >= 0 && index < count ? index : 0;
}
