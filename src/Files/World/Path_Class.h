// A path resource: control points that instances can follow, and the points
// computed from them that following actually walks.
#pragma once

#include <vector>

#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"

struct TPathPoint {
  double x = 0, y = 0, speed = 100;
};

// A computed point with its distance along the path from the first one.
struct TPathComputed {
  double x = 0, y = 0, speed = 100;
  double distance = 0;
};

// Where a path puts an instance at one position: a place and the speed
// factor there (a percentage).
struct TPathPlace {
  double x = 0, y = 0, speed = 100;
};

// The end kinds: what a position beyond the end means.
constexpr int32_t kPathEndStop = 0;
constexpr int32_t kPathEndRestart = 1;
constexpr int32_t kPathEndClosed = 2;
constexpr int32_t kPathEndReverse = 3;
constexpr int32_t kPathEndContinue = 4;

// The end kinds by name: stop, restart, closed, reverse, continue.
std::span<const TNamedValue> Path_EndNames();

class CPath {
 public:
  static constexpr int32_t kVersion = 420;
  int32_t smooth = 0;
  int32_t endKind = kPathEndClosed;
  int32_t precision = 4;
  std::vector<TPathPoint> points;

  // Built by ComputePoints from the fields above.
  std::vector<TPathComputed> computed;
  double length = 0;

  // The fields in their order in the file, before the control points.
  static TFields<CPath> Fields();
  // Reading computes the points as well.
  bool Read(CStream& s);
  void Write(CStream& s) const;

  // Rebuilds the computed points and the length; to be called whenever the
  // control points or the settings change.
  void ComputePoints();
  // The place at position t (0 the start, 1 the end; other values as the end
  // kind says).
  TPathPlace Position(double t) const;
  double SpeedFactor(double t) const { return Position(t).speed; }

 private:
  void Add(double x, double y, double speed);
  void Subdivide(int depth, const TPathPoint& s, const TPathPoint& p, const TPathPoint& e);
};
