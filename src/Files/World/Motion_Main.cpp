// Friction and gravity, heading for a point, and the grid.
#include "Motion_Main.h"

#include <cmath>

#include "../Values/Value_RValue.h"
#include "Instance_Class.h"

namespace {
constexpr double kAligned = 0.001;

bool OnGrid(double v, double snap) {
  return !(snap > 0) || std::fabs(v - snap * Value_RoundHalfEven(v / snap)) < kAligned;
}
}  // namespace

void Motion_ApplyFrictionAndGravity(CInstance& inst) {
  if (inst.friction != 0) {
    double speed = inst.speed;
    double slowed = speed > 0 ? speed - inst.friction : speed + inst.friction;
    // Friction stops an instance; it never turns it round. A speed of
    // exactly 0 is left alone (a negative friction does not start it).
    if ((speed > 0 && slowed < 0) || (speed < 0 && slowed > 0))
      inst.SetSpeed(0);
    else if (speed != 0)
      inst.SetSpeed(slowed);
  }
  if (inst.gravity != 0) inst.AddMotion(inst.gravityDirection, inst.gravity);
}

void Motion_MoveTowardsPoint(CInstance& inst, double x, double y, double s) {
  inst.SetHspeed(x - inst.x);
  inst.SetVspeed(y - inst.y);
  inst.SetSpeed(s);
}

void Motion_MoveSnap(CInstance& inst, double hsnap, double vsnap) {
  double x = inst.x, y = inst.y;
  if (hsnap > 0) x = Value_RoundHalfEven(x / hsnap) * hsnap;
  if (vsnap > 0) y = Value_RoundHalfEven(y / vsnap) * vsnap;
  inst.SetPosition(x, y);
}

bool Motion_Snapped(const CInstance& inst, double hsnap, double vsnap) {
  return OnGrid(inst.x, hsnap) && OnGrid(inst.y, vsnap);
}
