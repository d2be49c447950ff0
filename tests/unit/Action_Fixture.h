// Calling built-in functions directly, as an action or a script call does,
// with the relative flag of the running action.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Values/Variable_Main.h"

namespace action_test {

inline RValue Call(const char* name, std::vector<RValue> args, CInstance* self, bool relative = false,
                   CInstance* other = nullptr) {
  RValue result;
  int32_t index = Function_Find(name);
  EXPECT_GE(index, 0) << name;
  if (index < 0) return result;
  TBuiltinHandler handler = Function_Table()[index].handler;
  EXPECT_NE(handler, nullptr) << name << " is not bound";
  if (!handler) return result;
  int32_t argc = static_cast<int32_t>(args.size());
  args.resize(16);
  ArgumentRelative = relative;
  handler(self, other ? other : self, argc, result, args.data());
  ArgumentRelative = false;
  return result;
}

}  // namespace action_test
