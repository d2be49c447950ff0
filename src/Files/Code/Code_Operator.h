// The operators of game code, shared by the executor and constant folding.
#pragma once

#include <cstdint>

#include "Code_Value.h"

// Applies a binary operator (its token code) to left and right, leaving the
// result in left. Returns null on success, else the error message.
const char* Operator_Binary(int32_t op, RValue& left, const RValue& right);
// Applies a unary operator (203, 210, 211 or 220) in place.
const char* Operator_Unary(int32_t op, RValue& value);

// The two truth rules: conditions in general are true from 0.5 on; the if
// statement alone asks for more than 0.5.
inline bool Value_IsTrue(double d) { return d >= 0.5; }
inline bool Value_IsTrueForIf(double d) { return d > 0.5; }

// Strings longer than this are refused by the operators that build them
// ("String too long."); the fuzz target lowers it to keep memory bounded.
constexpr size_t kMaxStringLength = size_t(64) << 20;
extern size_t Operator_MaxStringLength;
