// Instances, motion, rooms, events and the game: thin entries into the world.
#include "Function_Game.h"

#include "../Code/Code_Function.h"
#include "../Platform/Platform_Time.h"
#include "../Run/Event_Main.h"
#include "../Run/Run_Instance.h"
#include "../World/Collision_Main.h"
#include "../World/Game_State.h"
#include "../World/Instance_Main.h"
#include "../World/Motion_Main.h"
#include "../World/Room_Main.h"
#include "Function_Args.h"

namespace {
using builtin::Flag;
using builtin::Int;

// -1 and -2 name the caller and the other instance; destroyed ones count
// as gone.
bool Alive(const CInstance* inst) { return inst && !inst->marked; }

// The id of an instance, or kNoone for a null pointer, so that a null from a create, copy or
// search reaches game code as noone.
int32_t IdOrNoone(const CInstance* inst) { return inst ? inst->id : kNoone; }

// ---- instances ----

void InstanceCreate(BUILTIN_ARGS) {
  // A missing object is reported and yields noone.
  result.SetReal(IdOrNoone(Instance_CreateWithEvent(Int(args[2]), args[0].real, args[1].real)));
}

// Destroys the caller itself; no argument picks another instance.
void InstanceDestroy(BUILTIN_ARGS) { Instance_Destroy(self); }

// args[0] is the flag handed to Instance_Copy. The result is the copy's id, or noone when
// Instance_Copy gives back null.
void InstanceCopy(BUILTIN_ARGS) { result.SetReal(IdOrNoone(Instance_Copy(self, Flag(args[0])))); }

// Acts on the caller. args[0] is the object to turn into, and args[1] is the flag for running the
// events.
void InstanceChange(BUILTIN_ARGS) { Instance_Change(self, Int(args[0]), Flag(args[1])); }

void InstanceExists(BUILTIN_ARGS) {
  // "what" may be an object, an instance id or a selector. The self and other selectors are
  // settled here from the pointers this call received, and every other value goes to
  // Instance_Exists.
  int32_t what = Int(args[0]);
  bool exists = what == kSelectSelf    ? Alive(self)
                : what == kSelectOther ? Alive(other)
                                       : Instance_Exists(what);
  // Game code has no boolean type, so the answer is the real 1 or 0.
  result.SetReal(exists ? 1 : 0);
}

void InstanceNumber(BUILTIN_ARGS) {
  int32_t what = Int(args[0]);
  // For self or other the count can only be 1 or 0. It is 1 when that one instance is present and
  // not marked.
  if (what == kSelectSelf || what == kSelectOther) {
    result.SetReal(Alive(what == kSelectSelf ? self : other) ? 1 : 0);
    return;
  }
  result.SetReal(Instance_Number(what));
}

// args[0] is the object and args[1] the index n. Instance_FindNth's value is passed on as it is,
// with no noone conversion here.
void InstanceFind(BUILTIN_ARGS) { result.SetReal(Instance_FindNth(Int(args[0]), Int(args[1]))); }

void InstanceNearest(BUILTIN_ARGS) {
  // The script arguments come as x, y, obj, so the object is args[2] even though the world call
  // takes it first.
  result.SetReal(IdOrNoone(Instance_Nearest(Int(args[2]), args[0].real, args[1].real)));
}

void InstanceFurthest(BUILTIN_ARGS) {
  result.SetReal(IdOrNoone(Instance_Furthest(Int(args[2]), args[0].real, args[1].real)));
}

// The caller and the sprite number go to Instance_SetSpriteChecked, which does any checking.
void InstanceSprite(BUILTIN_ARGS) { Instance_SetSpriteChecked(self, Int(args[0])); }

// ---- instances at a point (the bounding box until there are masks) ----

void InstancePosition(BUILTIN_ARGS) {
  // Same argument order as instance_nearest: x, y, then obj.
  result.SetReal(IdOrNoone(Instance_AtPosition(Int(args[2]), args[0].real, args[1].real)));
}

// There is no object argument, so the point alone picks what Instance_DestroyAt removes.
void PositionDestroy(BUILTIN_ARGS) { Instance_DestroyAt(args[0].real, args[1].real); }

void PositionChange(BUILTIN_ARGS) {
  // The arguments are x, y, the object to change into, and the perf flag.
  Instance_ChangeAt(args[0].real, args[1].real, Int(args[2]), Flag(args[3]));
}

// ---- rooms and the game ----

void RoomGoto(BUILTIN_ARGS) { Room_Goto(Int(args[0])); }
// These three take no arguments and forward at once. When the room actually changes is up to the
// Room_ calls.
void RoomGotoPrevious(BUILTIN_ARGS) { Room_GotoPrevious(); }
void RoomGotoNext(BUILTIN_ARGS) { Room_GotoNext(); }
void RoomRestart(BUILTIN_ARGS) { Room_Restart(); }
void RoomPrevious(BUILTIN_ARGS) { result.SetReal(Room_Previous(Int(args[0]))); }
void RoomNext(BUILTIN_ARGS) { result.SetReal(Room_Next(Int(args[0]))); }
// Only records the request in Game.request. The function returns normally, so the calling script
// goes on running.
void GameEnd(BUILTIN_ARGS) { Game.request = kRequestEnd; }
// Both game requests write the same field, so the last one wins. game_end followed by game_restart
// leaves kRequestRestart.
void GameRestart(BUILTIN_ARGS) { Game.request = kRequestRestart; }

// ---- events ----

void EventPerform(BUILTIN_ARGS) { Event_Perform(self, other, Int(args[0]), Int(args[1])); }

// User events are other-events numbered from kOtherUser0, so event_user(3) performs kOtherUser0 +
// 3. No range check is made here.
void EventUser(BUILTIN_ARGS) { Event_Perform(self, other, kEventOther, kOtherUser0 + Int(args[0])); }

void EventPerformObject(BUILTIN_ARGS) {
  // args[0] is the object whose event runs, and args[1] and args[2] are the type and number. Self
  // and other stay those of the caller.
  Event_PerformObject(Int(args[0]), self, other, Int(args[1]), Int(args[2]));
}

// ---- motion and the grid ----

void MotionSet(BUILTIN_ARGS) {
  // With no caller this does nothing. The arguments are direction, then speed.
  if (self) self->SetMotion(args[0].real, args[1].real);
}

void MotionAdd(BUILTIN_ARGS) {
  if (self) self->AddMotion(args[0].real, args[1].real);
}

void MoveTowardsPoint(BUILTIN_ARGS) {
  // The arguments are the target x, the target y and the speed.
  if (self) Motion_MoveTowardsPoint(*self, args[0].real, args[1].real, args[2].real);
}

void MoveSnap(BUILTIN_ARGS) {
  // The arguments are the horizontal snap, then the vertical snap.
  if (self) Motion_MoveSnap(*self, args[0].real, args[1].real);
}

void PlaceSnapped(BUILTIN_ARGS) {
  // The answer is 0 when there is no caller.
  result.SetReal(self && Motion_Snapped(*self, args[0].real, args[1].real) ? 1 : 0);
}

// ---- the program ----

void Sleep(BUILTIN_ARGS) {
  int32_t ms = Int(args[0]);
  // Zero or negative values skip the wait entirely, so sleep(0) never reaches Time_Sleep.
  if (ms > 0) Time_Sleep(ms);
}

// Each entry binds a script name to its handler, together with a text describing it.
// Function_Game_Bindings hands this table out.
constexpr TFunctionBinding kFunctions[] = {
    {"instance_create", InstanceCreate, "creates an instance of obj at (x, y); its id"},
    {"instance_destroy", InstanceDestroy, "destroys the instance"},
    {"instance_copy", InstanceCopy,
     "copies the instance, running the copy's create event when performevent is set; the copy's id"},
    {"instance_change", InstanceChange,
     "turns the instance into obj, running the destroy and create events when perf is set"},
    {"instance_exists", InstanceExists, "whether obj (an object, an instance or all) has an instance"},
    {"instance_number", InstanceNumber, "the number of instances of obj"},
    {"instance_find", InstanceFind, "the id of instance n (from 0) of obj; noone when there is none"},
    {"instance_nearest", InstanceNearest, "the id of the instance of obj nearest to (x, y); noone when none"},
    {"instance_furthest", InstanceFurthest,
     "the id of the instance of obj furthest from (x, y); noone when none"},
    {"instance_position", InstancePosition,
     "the id of an instance of obj at the point (x, y); noone when none"},
    {"instance_sprite", InstanceSprite, "changes the instance's sprite to spr"},
    {"position_destroy", PositionDestroy, "destroys the instances at the point (x, y)"},
    {"position_change", PositionChange,
     "turns the instances at the point (x, y) into obj, running the destroy and create events when perf is "
     "set"},
    {"room_goto", RoomGoto, "goes to room numb with the current transition"},
    {"room_goto_previous", RoomGotoPrevious, "goes to the previous room"},
    {"room_goto_next", RoomGotoNext, "goes to the next room"},
    {"room_restart", RoomRestart, "restarts the current room"},
    {"room_previous", RoomPrevious, "the room before numb in the room order; -1 when none"},
    {"room_next", RoomNext, "the room after numb in the room order; -1 when none"},
    {"game_end", GameEnd, "ends the game"},
    {"game_restart", GameRestart, "restarts the game"},
    {"event_perform", EventPerform, "performs the event of type and numb for the instance"},
    {"event_user", EventUser, "performs user event numb (from 0) for the instance"},
    {"event_perform_object", EventPerformObject,
     "performs the event of type and numb of object obj for the instance"},
    {"motion_set", MotionSet, "sets the motion to direction dir and speed"},
    {"motion_add", MotionAdd, "adds motion in direction dir and of speed to the current motion"},
    {"move_towards_point", MoveTowardsPoint, "starts moving towards (x, y) at speed sp"},
    {"move_snap", MoveSnap, "snaps the position to a grid of hsnap by vsnap"},
    {"place_snapped", PlaceSnapped, "whether the position lies on a grid of hsnap by vsnap"},
    {"sleep", Sleep, "pauses the game for millisec milliseconds"},
};
}  // namespace

// Returns kFunctions, the namespace-level table above.
TFunctionBindings Function_Game_Bindings() { return kFunctions; }
