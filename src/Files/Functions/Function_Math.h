// Numbers, type tests, conversions between reals and strings, string editing,
// plane geometry, and the game-wide random generator.
#pragma once

#include <cstdint>
#include <string>

#include "../Code/Code_Function.h"
#include "../Values/Value_RValue.h"

// Fixed-point text with `precision` significant digits and `decimals` digits
// after the point; values with more integer digits than the precision are
// written in exponent form ("1.5E20").
std::string Math_FormatFixed(double value, int32_t precision, int32_t decimals);
// The text `string` gives for a value: whole numbers without decimals, other
// reals with two; strings unchanged.
std::string Math_ValueToString(const RValue& value);
// Reads a decimal number ("-1.5", " 2e3 "): blanks around it are allowed.
// False when the text is not a number (out keeps 0).
bool Math_ParseReal(const std::string& text, double& out);

// The 32-bit linear congruential generator shared by the whole game.
struct TRandomState {
  uint32_t seed = 0;
  bool fixed = false;      // every seeding uses fixedSeed instead of the clock
  uint32_t fixedSeed = 0;  // (the play tool's --seed, and tests)
};

extern TRandomState RandomState;

void Random_Reset();
void Random_SetSeed(uint32_t seed);
// From now on Random_Randomize seeds with this value instead of the clock,
// so a whole run repeats; also seeds at once.
void Random_FixSeed(uint32_t seed);
// Seeds from the clock (or from the fixed seed); called at program and game start.
void Random_Randomize();
// The next value in [0, 1).
double Random_Next();
// A whole number from 0 to n - 1 (0 when n <= 0), drawn from the next value.
int32_t Random_Below(int32_t n);

// The math, string, geometry and random functions.
TFunctionBindings Function_Math_Bindings();
// Binds this library alone, for a program that wants only the functions
// without effects outside the process.
inline void Function_Math_Register() { Function_Bind(Function_Math_Bindings()); }
