// An event: the ordered list of actions that runs when it happens.
#pragma once

#include <vector>

#include "../Support/Support_Stream.h"
#include "Action_Class.h"

class CEvent {
 public:
  static constexpr int32_t kVersion = 400;
  std::vector<CAction> actions;

  bool Read(CStream& s);
  void Write(CStream& s) const;
};
