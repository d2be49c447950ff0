// RValue: the one value of game code, a real or a string.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

enum TValueKind : int32_t { kValueReal = 0, kValueString = 1 };

struct RValue {
  int32_t kind = kValueReal;
  double real = 0;
  std::string str;

  RValue() = default;
  RValue(double r) : real(r) {}
  RValue(std::string s) : kind(kValueString), str(std::move(s)) {}
  RValue(const char* s) : kind(kValueString), str(s) {}

  bool IsString() const { return kind == kValueString; }
  bool IsReal() const { return kind == kValueReal; }

  // Turning a value into a real keeps no stale text around, so that equal
  // values compare and stream equal.
  void SetReal(double r) {
    kind = kValueReal;
    real = r;
    if (!str.empty()) str.clear();
  }
  void SetString(std::string s) {
    kind = kValueString;
    real = 0;
    str = std::move(s);
  }
};

// Integers are taken from reals by rounding to the nearest, halves to even
// (the default rounding mode), never by truncation. Values beyond the range
// saturate and NaN gives 0, so no conversion is ever undefined.
//
// Adding and taking away 2^52 rounds in the current mode (nearest, ties to
// even) as std::nearbyint does, without a library call; larger values are
// integers already.
inline double Value_RoundHalfEven(double d) {
  constexpr double kTwo52 = 4503599627370496.0;
  if (!(std::fabs(d) < kTwo52)) return d;
  double m = std::copysign(kTwo52, d);
  return (d + m) - m;
}

inline int64_t Value_RoundToInt64(double d) {
  if (!(d == d)) return 0;
  if (d >= 9223372036854775807.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(Value_RoundHalfEven(d));
}

inline int32_t Value_Round(double d) {
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(Value_RoundHalfEven(d));
}

class CInstance;

// A built-in function: self, other, the argument count, the result (starts
// as real 0) and the arguments.
using TBuiltinHandler = void (*)(CInstance* self, CInstance* other, int32_t argc, RValue& result,
                                 const RValue* args);
