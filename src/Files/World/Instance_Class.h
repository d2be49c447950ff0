// An instance: one live copy of an object in the current room. For now it
// holds what game code needs: its id, its object and its own variables.
#pragma once

#include <cstdint>

#include "../Code/Variable_Class.h"

class CInstance {
 public:
  int32_t id = 0;
  int32_t objectIndex = 0;
  // Destroyed: skipped by every walk and query, freed by the removal pass.
  bool marked = false;
  CVariableList variables;
};
