// RValue: the one value of game code, a real or a string.
#pragma once

#include <cstdint>
#include <string>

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
};

class CInstance;

// A built-in function: self, other, the argument count, the result (starts
// as real 0) and the arguments.
using TBuiltinHandler = void (*)(CInstance* self, CInstance* other, int32_t argc, RValue& result,
                                 const RValue* args);
