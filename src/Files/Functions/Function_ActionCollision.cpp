// Places, collisions and the moves built on them, for scripts and actions.
#include "Function_ActionCollision.h"

#include <cmath>

#include "../Functions/Function_Math.h"
#include "../Values/Variable_Main.h"
#include "../World/Collision_Main.h"
#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Room_Main.h"
#include "../World/Room_State.h"
#include "Function_Args.h"

namespace {
using builtin::Flag;
using builtin::Int;
// Script functions and editor actions that test places and collisions or move the calling
// instance, answering through Answer or SetReal. Most check self first: with no caller, place
// tests count as free, meeting tests answer false and moves do nothing. Resolve turns -1 and -2
// into the caller's and the other instance's ids for place_meeting and position_meeting.
// ActionPlace adds the caller's position when ArgumentRelative is set. kBindings maps script names
// to these functions, and some names share one function.
void Answer(RValue& result, bool yes) { result.SetReal(yes ? 1 : 0); }

// -1 and -2 stand for the caller's and the other instance's ids.
int32_t Resolve(int32_t what, const CInstance* self, const CInstance* other) {
  // A missing caller or other instance resolves to kNoone instead of an id.
  if (what == kSelectSelf) return self ? self->id : kNoone;
  if (what == kSelectOther) return other ? other->id : kNoone;
  return what;
}

// An action's place, relative to the caller when the action says so.
void ActionPlace(const CInstance* self, const RValue& x, const RValue& y, double& outX, double& outY) {
  outX = x.real;
  outY = y.real;
  if (ArgumentRelative && self) {
    outX += self->x;
    outY += self->y;
  }
}

// Whether an instance of the set lies on the point.
bool PositionHolds(int32_t what, double x, double y) {
  bool found = false;
  // Any negative set other than kSelectAll is refused before any instance is visited.
  if (what != kSelectAll && what < 0) return false;
  Instance_ForEach(what, [&](CInstance* inst) {
    found = Collision_PointOnInstance(*inst, x, y);
    // found is overwritten on each visit, so the answer relies on this false return ending the
    // walk at the first hit.
    return !found;
  });
  return found;
}

// ---- places ----

void PlaceFree(BUILTIN_ARGS) {
  // With no caller the place counts as free, so the answer is 1.
  Answer(result, !self || Collision_PlaceFree(*self, args[0].real, args[1].real));
}

void PlaceEmpty(BUILTIN_ARGS) {
  Answer(result, !self || Collision_PlaceEmpty(*self, args[0].real, args[1].real));
}

void PlaceMeeting(BUILTIN_ARGS) {
  int32_t what = Resolve(Int(args[2]), self, other);
  // Unlike InstancePlace, the object passes through Resolve, so -1 and -2 mean the caller and the
  // other instance here.
  Answer(result, self && Collision_InstancePlace(*self, args[0].real, args[1].real, what) != nullptr);
}

void InstancePlace(BUILTIN_ARGS) {
  CInstance* found =
      self ? Collision_InstancePlace(*self, args[0].real, args[1].real, Int(args[2])) : nullptr;
  // kNoone when nothing is met or there is no caller.
  result.SetReal(found ? found->id : kNoone);
}

// Every instance is tested against the point, whatever its solidity or the caller.
void PositionEmpty(BUILTIN_ARGS) { Answer(result, !PositionHolds(kSelectAll, args[0].real, args[1].real)); }

void PositionMeeting(BUILTIN_ARGS) {
  Answer(result, PositionHolds(Resolve(Int(args[2]), self, other), args[0].real, args[1].real));
}

// ---- moves ----

void MoveContact(BUILTIN_ARGS) {
  // Takes only a direction, with no distance limit argument.
  if (self) Collision_MoveContactOrOutside(*self, args[0].real);
}

void MoveContactSolid(BUILTIN_ARGS) {
  if (self) Collision_MoveContact(*self, args[0].real, args[1].real, false);
}

void MoveContactAll(BUILTIN_ARGS) {
  if (self) Collision_MoveContact(*self, args[0].real, args[1].real, true);
}

// Whether the instance ended in a free place.
void MoveOutsideSolid(BUILTIN_ARGS) {
  // False also when there is no caller.
  Answer(result, self && Collision_MoveOutside(*self, args[0].real, args[1].real, false));
}

void MoveOutsideAll(BUILTIN_ARGS) {
  Answer(result, self && Collision_MoveOutside(*self, args[0].real, args[1].real, true));
}

void MoveBounceSolid(BUILTIN_ARGS) {
  if (self) Collision_Bounce(*self, Flag(args[0]), false);
}

void MoveBounceAll(BUILTIN_ARGS) {
  if (self) Collision_Bounce(*self, Flag(args[0]), true);
}

void DistanceToPoint(BUILTIN_ARGS) {
  result.SetReal(self ? Collision_DistanceToPoint(*self, args[0].real, args[1].real) : 0);
}

void DistanceToObject(BUILTIN_ARGS) {
  // With no caller the answer is 1000000, where DistanceToPoint gives 0.
  constexpr double kNone = 1000000;
  result.SetReal(self ? Collision_DistanceToObject(*self, other, Int(args[0])) : kNone);
}

// ---- actions ----

// Against all instances only when the second argument is 1.
void ActionBounce(BUILTIN_ARGS) {
  // Flag counts precision from 0.5 up, while against is rounded and must equal 1: 0.6 is precise,
  // and 1.4 still rounds to 1 and tests all instances.
  if (self) Collision_Bounce(*self, Flag(args[0]), Int(args[1]) == 1);
}

void ActionMoveContact(BUILTIN_ARGS) {
  if (self) Collision_MoveContact(*self, args[0].real, args[1].real, Flag(args[2]));
}

// Up to 100 random places (on the grid when snapping) until a free one.
void ActionMoveRandom(BUILTIN_ARGS) {
  constexpr int kTries = 100;
  const CRoomState* room = Room_Current();
  // Nothing moves when there is no caller, no room, or none of the 100 tries is free.
  if (!self || !room) return;
  const double hsnap = args[0].real, vsnap = args[1].real;
  for (int t = 0; t < kTries; ++t) {
    double x = Random_Below(room->width), y = Random_Below(room->height);
    // Snapping floors to the grid: with hsnap 32, x 70.4 becomes floor(2.2) * 32 = 64. A snap of 0
    // or less leaves the drawn value as it is.
    if (hsnap > 0) x = std::floor(x / hsnap) * hsnap;
    if (vsnap > 0) y = std::floor(y / vsnap) * vsnap;
    // The free test uses the snapped place, so the instance lands exactly where it was tested.
    if (Collision_PlaceFree(*self, x, y)) {
      self->SetPosition(x, y);
      return;
    }
  }
}

// Shared by ActionIfEmpty and ActionIfCollision; the arguments are x, y and against, in that
// order.
bool PlaceEmptyFor(CInstance* self, const RValue* args) {
  double x, y;
  ActionPlace(self, args[0], args[1], x, y);
  // No caller counts as empty, so action_if_collision then answers false.
  if (!self) return true;
  // against is rounded first, so 0.4 counts as 0 and tests only solid instances; any other value
  // tests all instances.
  return Int(args[2]) != 0 ? Collision_PlaceEmpty(*self, x, y) : Collision_PlaceFree(*self, x, y);
}

void ActionIfEmpty(BUILTIN_ARGS) { Answer(result, PlaceEmptyFor(self, args)); }

void ActionIfCollision(BUILTIN_ARGS) { Answer(result, !PlaceEmptyFor(self, args)); }

void ActionIfObject(BUILTIN_ARGS) {
  double x, y;
  // The object comes first here, so the place is arguments 1 and 2, and the object is passed
  // without Resolve.
  ActionPlace(self, args[1], args[2], x, y);
  Answer(result, self && Collision_InstancePlace(*self, x, y, Int(args[0])) != nullptr);
}

// Several names share one function: move_bounce with move_bounce_solid, and move_random with
// action_move_random.
constexpr TFunctionBinding kBindings[] = {
    {"place_free", PlaceFree, "whether the instance at (x, y) would meet no solid instance"},
    {"place_empty", PlaceEmpty, "whether the instance at (x, y) would meet no instance at all"},
    {"place_meeting", PlaceMeeting,
     "whether the instance at (x, y) would meet obj (an object, an instance or all)"},
    {"instance_place", InstancePlace,
     "the id of an instance of obj the instance would meet at (x, y); noone when none"},
    {"position_empty", PositionEmpty, "whether no instance is at the point (x, y)"},
    {"position_meeting", PositionMeeting, "whether an instance of obj is at the point (x, y)"},
    {"move_contact", MoveContact, "moves in direction dir until touching a solid instance"},
    {"move_contact_solid", MoveContactSolid,
     "moves in direction dir until touching a solid instance, at most maxdist pixels (-1: no limit)"},
    {"move_contact_all", MoveContactAll,
     "moves in direction dir until touching any instance, at most maxdist pixels (-1: no limit)"},
    {"move_outside_solid", MoveOutsideSolid,
     "moves in direction dir until no longer overlapping a solid instance, at most maxdist pixels (-1: no "
     "limit)"},
    {"move_outside_all", MoveOutsideAll,
     "moves in direction dir until no longer overlapping any instance, at most maxdist pixels (-1: no "
     "limit)"},
    {"move_bounce", MoveBounceSolid, "bounces off solid instances, precisely when adv is set"},
    {"move_bounce_solid", MoveBounceSolid, "bounces off solid instances, precisely when adv is set"},
    {"move_bounce_all", MoveBounceAll, "bounces off all instances, precisely when adv is set"},
    {"distance_to_point", DistanceToPoint, "the distance from the instance's bounding box to (x, y)"},
    {"distance_to_object", DistanceToObject,
     "the distance from the instance's bounding box to the nearest instance of obj"},
    {"action_bounce", ActionBounce,
     "bounces off solid instances, or off all instances when against is 1; precise uses the precise masks"},
    {"action_move_contact", ActionMoveContact,
     "moves in direction until touching a solid instance (any instance when against is set), at most maximum "
     "pixels"},
    {"action_move_random", ActionMoveRandom,
     "puts the instance at a random free place in the room, on a grid of hsnap by vsnap"},
    {"move_random", ActionMoveRandom,
     "puts the instance at a random free place in the room, on a grid of hsnap by vsnap"},
    {"action_if_empty", ActionIfEmpty,
     "whether the instance at (x, y) would meet no solid instance (no instance at all when against is not "
     "0)"},
    {"action_if_collision", ActionIfCollision,
     "whether the instance at (x, y) would meet a solid instance (any instance when against is not 0)"},
    {"action_if_object", ActionIfObject, "whether the instance at (x, y) would meet an instance of object"},
};
}  // namespace

// Returns the namespace's constexpr table, which lives for the whole program.
TFunctionBindings Function_ActionCollision_Bindings() { return kBindings; }
