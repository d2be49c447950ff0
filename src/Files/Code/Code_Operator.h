// The operators of game code, shared by the executor and constant folding.
#pragma once

#include <cstdint>

#include "../Values/Value_RValue.h"
#include "Code_Lexer.h"
#include "Code_State.h"

// Applies a binary operator (its token code) to left and right, leaving the
// result in left. Returns null on success, else the error message.
const char* Operator_Binary(int32_t op, RValue& left, const RValue& right);
// Applies a unary operator (203, 210, 211 or 220) in place.
const char* Operator_Unary(int32_t op, RValue& value);

// The common cases of the operators on two reals, inline for the executor:
// false when the general path has to decide (an error, an overflow, a
// bitwise operator), which then also words the message.
[[gnu::always_inline]] inline bool Operator_FastReal(int32_t op, double a, double b, double& out) {
  switch (op) {
    case kTokPlus:
      out = a + b;
      return std::isfinite(out);
    case kTokMinus:
      out = a - b;
      return std::isfinite(out);
    case kTokTimes:
      out = a * b;
      return std::isfinite(out);
    case kTokDivide:
      if (b == 0) return false;
      out = a / b;
      return std::isfinite(out);
    // Comparisons look at the difference, as the general path does (a NaN
    // difference is neither equal, less nor greater).
    case kTokLess:
      out = (a - b < 0) ? 1 : 0;
      return true;
    case kTokLessEqual: {
      double d = a - b;
      out = (d < 0 || d == 0) ? 1 : 0;
      return true;
    }
    case kTokGreater:
      out = (a - b > 0) ? 1 : 0;
      return true;
    case kTokGreaterEqual: {
      double d = a - b;
      out = (d > 0 || d == 0) ? 1 : 0;
      return true;
    }
    case kTokAssign:
    case kTokEqual:
      out = (a - b == 0) ? 1 : 0;
      return true;
    case kTokNotEqual:
      out = (a - b == 0) ? 0 : 1;
      return true;
    case kTokAnd:
      out = (a >= 0.5 && b >= 0.5) ? 1 : 0;
      return true;
    case kTokOr:
      out = (a >= 0.5 || b >= 0.5) ? 1 : 0;
      return true;
    case kTokXor:
      out = ((a >= 0.5) != (b >= 0.5)) ? 1 : 0;
      return true;
    case kTokDiv:
    case kTokMod: {
      if (b == 0) return false;
      double q = a / b;
      if (!(q > -2147483649.0 && q < 2147483648.0)) return false;
      double t = static_cast<double>(static_cast<int32_t>(q));  // toward zero
      out = op == kTokDiv ? t : a - t * b;
      return std::isfinite(out);
    }
    default:
      return false;
  }
}

// The two truth rules: conditions in general are true from 0.5 on; the if
// statement alone asks for more than 0.5.
inline bool Value_IsTrue(double d) { return d >= 0.5; }
inline bool Value_IsTrueForIf(double d) { return d > 0.5; }
