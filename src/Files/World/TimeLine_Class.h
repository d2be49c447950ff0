// A time line: events bound to step numbers.
#pragma once

#include <vector>

#include "Event_Class.h"

struct TMoment {
  int32_t step = 0;
  CEvent event;
};

class CTimeLine {
 public:
  static constexpr int32_t kVersion = 500;
  std::vector<TMoment> moments;  // in file order

  bool Read(CStream& s);
  void Write(CStream& s) const;
};
