// Calling built-in functions directly by name, as game code, an action or a
// script call does, and getting the value they return.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Values/Variable_Main.h"

namespace function_test {

namespace detail {

inline RValue Invoke(const char* name, std::vector<RValue> args, CInstance* self, CInstance* other,
                     bool relative, bool declaredCount) {
  RValue result;
  int32_t index = Function_Find(name);
  EXPECT_GE(index, 0) << name;
  if (index < 0) return result;
  const TFunctionRecord& f = Function_Table()[index];
  EXPECT_NE(f.handler, nullptr) << name << " is not bound";
  const int32_t argc = static_cast<int32_t>(args.size());
  if (declaredCount) {
    EXPECT_EQ(f.argumentCount, argc) << name;
  }
  if (!f.handler) return result;
  // Handlers may look at every argument slot, as the interpreter hands them 16.
  args.resize(16);
  ArgumentRelative = relative;
  f.handler(self, other ? other : self, argc, result, args.data());
  ArgumentRelative = false;
  return result;
}

}  // namespace detail

// The call game code makes, outside any instance: the function must take
// exactly that many arguments.
inline RValue Call(const char* name, std::vector<RValue> args = {}) {
  return detail::Invoke(name, std::move(args), nullptr, nullptr, false, true);
}

// The call an action makes for self (null: no instance), with the action's
// relative flag and other (null: self itself). Any number of arguments goes,
// as actions hand their arguments over unchecked.
inline RValue Call(const char* name, std::vector<RValue> args, CInstance* self, bool relative = false,
                   CInstance* other = nullptr) {
  return detail::Invoke(name, std::move(args), self, other, relative, false);
}

}  // namespace function_test
