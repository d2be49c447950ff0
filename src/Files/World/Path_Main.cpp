// The table of paths, and instances following them.
#include "Path_Main.h"

#include <cmath>
#include <numbers>

#include "Instance_Class.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;

// The path is laid out around the place where the instance started it:
// turned by the orientation and scaled.
struct TTurn {
  double c, s, scale;
  double X(const TPathPlace& p) const { return scale * (c * p.x + s * p.y); }
  double Y(const TPathPlace& p) const { return scale * (c * p.y - s * p.x); }
};
}  // namespace

bool Path_Follow(CInstance& inst) {
  const CPath* path = inst.pathIndex < 0 ? nullptr : Paths.Get(inst.pathIndex);
  if (!path || !(path->length > 0)) return false;
  double old = inst.pathPosition;
  TPathPlace from = path->Position(old);
  double f = inst.pathScale == 0 ? 0 : from.speed / 100 / inst.pathScale;
  double now = old + inst.speed * f / path->length;
  inst.pathPosition = now;
  bool crossed = std::floor(old) != std::floor(now);
  TPathPlace to = path->Position(now);
  double o = inst.pathOrientation * kDegToRad;
  TTurn turn{std::cos(o), std::sin(o), inst.pathScale};
  double speed = inst.speed;
  inst.SetHspeed(turn.X(to) - turn.X(from));
  inst.SetVspeed(turn.Y(to) - turn.Y(from));
  // The instance keeps the speed it follows the path with; only its
  // direction and components come from the path.
  inst.speed = speed;
  return crossed;
}
