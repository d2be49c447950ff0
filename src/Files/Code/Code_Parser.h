// The parser: resolved tokens to the syntax tree of a program or an expression.
#pragma once

#include <string>

#include "Code_Main.h"
#include "Code_Resolver.h"

// Nesting the parser accepts: deeper code is refused with a compile error
// rather than risking the native stack in the recursive passes.
constexpr int kMaxParseNesting = 200;
constexpr int32_t kMaxTreeHeight = 1000;

bool Code_Parse(const RTokenList2& tokens, bool expression, RToken& root, int32_t& errorPosition,
                std::string& errorMessage);
