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

int32_t IdOrNoone(const CInstance* inst) { return inst ? inst->id : kNoone; }

// ---- instances ----

void InstanceCreate(BUILTIN_ARGS) {
  // A missing object is reported and yields noone.
  result.SetReal(IdOrNoone(Instance_CreateWithEvent(Int(args[2]), args[0].real, args[1].real)));
}

void InstanceDestroy(BUILTIN_ARGS) { Instance_Destroy(self); }

void InstanceCopy(BUILTIN_ARGS) { result.SetReal(IdOrNoone(Instance_Copy(self, Flag(args[0])))); }

void InstanceChange(BUILTIN_ARGS) { Instance_Change(self, Int(args[0]), Flag(args[1])); }

void InstanceExists(BUILTIN_ARGS) {
  int32_t what = Int(args[0]);
  bool exists = what == kSelectSelf    ? Alive(self)
                : what == kSelectOther ? Alive(other)
                                       : Instance_Exists(what);
  result.SetReal(exists ? 1 : 0);
}

void InstanceNumber(BUILTIN_ARGS) {
  int32_t what = Int(args[0]);
  if (what == kSelectSelf || what == kSelectOther) {
    result.SetReal(Alive(what == kSelectSelf ? self : other) ? 1 : 0);
    return;
  }
  result.SetReal(Instance_Number(what));
}

void InstanceFind(BUILTIN_ARGS) { result.SetReal(Instance_FindNth(Int(args[0]), Int(args[1]))); }

void InstanceNearest(BUILTIN_ARGS) {
  result.SetReal(IdOrNoone(Instance_Nearest(Int(args[2]), args[0].real, args[1].real)));
}

void InstanceFurthest(BUILTIN_ARGS) {
  result.SetReal(IdOrNoone(Instance_Furthest(Int(args[2]), args[0].real, args[1].real)));
}

void InstanceSprite(BUILTIN_ARGS) { Instance_SetSpriteChecked(self, Int(args[0])); }

// ---- instances at a point (the bounding box until there are masks) ----

void InstancePosition(BUILTIN_ARGS) {
  result.SetReal(IdOrNoone(Instance_AtPosition(Int(args[2]), args[0].real, args[1].real)));
}

void PositionDestroy(BUILTIN_ARGS) { Instance_DestroyAt(args[0].real, args[1].real); }

void PositionChange(BUILTIN_ARGS) {
  Instance_ChangeAt(args[0].real, args[1].real, Int(args[2]), Flag(args[3]));
}

// ---- rooms and the game ----

void RoomGoto(BUILTIN_ARGS) { Room_Goto(Int(args[0])); }
void RoomGotoPrevious(BUILTIN_ARGS) { Room_GotoPrevious(); }
void RoomGotoNext(BUILTIN_ARGS) { Room_GotoNext(); }
void RoomRestart(BUILTIN_ARGS) { Room_Restart(); }
void RoomPrevious(BUILTIN_ARGS) { result.SetReal(Room_Previous(Int(args[0]))); }
void RoomNext(BUILTIN_ARGS) { result.SetReal(Room_Next(Int(args[0]))); }
void GameEnd(BUILTIN_ARGS) { Game.request = kRequestEnd; }
void GameRestart(BUILTIN_ARGS) { Game.request = kRequestRestart; }

// ---- events ----

void EventPerform(BUILTIN_ARGS) { Event_Perform(self, other, Int(args[0]), Int(args[1])); }

void EventUser(BUILTIN_ARGS) { Event_Perform(self, other, kEventOther, kOtherUser0 + Int(args[0])); }

void EventPerformObject(BUILTIN_ARGS) {
  Event_PerformObject(Int(args[0]), self, other, Int(args[1]), Int(args[2]));
}

// ---- motion and the grid ----

void MotionSet(BUILTIN_ARGS) {
  if (self) self->SetMotion(args[0].real, args[1].real);
}

void MotionAdd(BUILTIN_ARGS) {
  if (self) self->AddMotion(args[0].real, args[1].real);
}

void MoveTowardsPoint(BUILTIN_ARGS) {
  if (self) Motion_MoveTowardsPoint(*self, args[0].real, args[1].real, args[2].real);
}

void MoveSnap(BUILTIN_ARGS) {
  if (self) Motion_MoveSnap(*self, args[0].real, args[1].real);
}

void PlaceSnapped(BUILTIN_ARGS) {
  result.SetReal(self && Motion_Snapped(*self, args[0].real, args[1].real) ? 1 : 0);
}

// ---- the program ----

void Sleep(BUILTIN_ARGS) {
  int32_t ms = Int(args[0]);
  if (ms > 0) Time_Sleep(ms);
}

constexpr TFunctionBinding kFunctions[] = {
    {"instance_create", InstanceCreate},
    {"instance_destroy", InstanceDestroy},
    {"instance_copy", InstanceCopy},
    {"instance_change", InstanceChange},
    {"instance_exists", InstanceExists},
    {"instance_number", InstanceNumber},
    {"instance_find", InstanceFind},
    {"instance_nearest", InstanceNearest},
    {"instance_furthest", InstanceFurthest},
    {"instance_position", InstancePosition},
    {"instance_sprite", InstanceSprite},
    {"position_destroy", PositionDestroy},
    {"position_change", PositionChange},
    {"room_goto", RoomGoto},
    {"room_goto_previous", RoomGotoPrevious},
    {"room_goto_next", RoomGotoNext},
    {"room_restart", RoomRestart},
    {"room_previous", RoomPrevious},
    {"room_next", RoomNext},
    {"game_end", GameEnd},
    {"game_restart", GameRestart},
    {"event_perform", EventPerform},
    {"event_user", EventUser},
    {"event_perform_object", EventPerformObject},
    {"motion_set", MotionSet},
    {"motion_add", MotionAdd},
    {"move_towards_point", MoveTowardsPoint},
    {"move_snap", MoveSnap},
    {"place_snapped", PlaceSnapped},
    {"sleep", Sleep},
};
}  // namespace

TFunctionBindings Function_Game_Bindings() { return kFunctions; }
