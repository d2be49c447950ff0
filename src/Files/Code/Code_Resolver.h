// Name resolution: every name becomes a call, a constant or a variable id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../Values/Value_RValue.h"
#include "Code_Lexer.h"

enum TResolvedKind : int32_t { kTokConstant = 5, kTokCall = 6, kTokVariable = 7 };

struct RToken2 {
  int32_t kind = kTokEnd;  // 5, 6, 7 or the lexer's code
  int32_t index = 0;       // function index or variable id
  RValue value;            // the constant
  int32_t position = 0;
};

using RTokenList2 = std::vector<RToken2>;

// Built-in functions by exact name first, then existing scripts
// (100000 + script index); -1 when neither has the name.
int32_t Code_FindFunction(const std::string& name);

// Resolves the lexer's tokens. On an unknown function the message and its
// position are returned and the result is false.
bool Code_Resolve(const RTokenList1& in, RTokenList2& out, int32_t& errorPosition, std::string& errorMessage);
