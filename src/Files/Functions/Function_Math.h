// Numbers, type tests, conversions between reals and strings, string editing,
// plane geometry, and the game-wide random generator.
#pragma once

#include <cstdint>
#include <string>

#include "../Code/Code_Function.h"
#include "../Support/Support_Number.h"
#include "../Support/Support_Random.h"
#include "../Values/Value_RValue.h"

// The text `string` gives for a value: whole numbers without decimals, other
// reals with two; strings unchanged.
std::string Math_ValueToString(const RValue& value);
// The math, string, geometry and random functions.
TFunctionBindings Function_Math_Bindings();
// Binds this library alone, for a program that wants only the functions
// without effects outside the process.
inline void Function_Math_Register() { Function_Bind(Function_Math_Bindings()); }
