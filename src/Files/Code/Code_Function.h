// The function registry: every built-in function by name, with its argument
// count, in registration order (the index is the function's number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TFunctionRecord {
  std::string name;
  int32_t argumentCount;  // -1: any number from 0 to 16
};

// The table is filled once at start-up and never changes afterwards.
const std::vector<TFunctionRecord>& Function_Table();
// First match in registration order, case-sensitive; -1 when there is none.
int32_t Function_Find(const std::string& name);
// The stored count, or -100 for an index outside the table.
int32_t Function_ArgumentCount(int32_t index);
