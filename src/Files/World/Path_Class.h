// A path resource: control points that instances can follow.
#pragma once

#include <vector>

#include "../Support/Support_Stream.h"

struct TPathPoint {
  double x = 0, y = 0, speed = 100;
};

class CPath {
 public:
  static constexpr int32_t kVersion = 420;
  int32_t smooth = 0;
  int32_t endKind = 2;
  int32_t precision = 4;
  std::vector<TPathPoint> points;

  bool Read(CStream& s);
  void Write(CStream& s) const;
};
