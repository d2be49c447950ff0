// Instances, rooms, events and the game: thin entries into the world.
#include "Function_Game.h"

#include "../Code/Code_Error.h"
#include "../Code/Code_Exec.h"
#include "../Code/Code_Function.h"
#include "../Code/Variable_Main.h"
#include "../Run/Run_Global.h"
#include "../Run/Run_Variables.h"
#include "../World/Event_Main.h"
#include "../World/Instance_Main.h"
#include "../World/Room_Main.h"

namespace {
int32_t Int(const RValue& v) { return Value_Round(v.real); }
bool Flag(const RValue& v) { return v.real >= 0.5; }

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

void Inherited(BUILTIN_ARGS) { Event_PerformInherited(self, other); }

// ---- actions ----

void ActionKillObject(BUILTIN_ARGS) { Instance_Destroy(self); }

// The events run when the second argument, rounded, is above 0.5.
void ActionChangeObject(BUILTIN_ARGS) {
  if (self) Instance_Change(self, Int(args[0]), Int(args[1]) > 0);
}

void ActionKillPosition(BUILTIN_ARGS) {
  double x = args[0].real, y = args[1].real;
  if (ArgumentRelative && self) {
    x += self->x;
    y += self->y;
  }
  Instance_DestroyAt(x, y);
}

// The scale changes only to a positive value, whether the sprite exists or not.
void ActionSetSprite(BUILTIN_ARGS) {
  Instance_SetSpriteChecked(self, Int(args[0]));
  if (self && args[1].real > 0) self->SetImageScale(args[1].real);
}

void ActionCreateObject(BUILTIN_ARGS) {
  double x = args[1].real, y = args[2].real;
  if (ArgumentRelative && self) {
    x += self->x;
    y += self->y;
  }
  Instance_CreateWithEvent(Int(args[0]), x, y);
}

// The room actions take the transition as their argument, with a fixed
// time and number of steps.
void SetTransition(const RValue& kind) {
  GameValues.transitionKind = Int(kind);
  GameValues.transitionTime = 1000;
  GameValues.transitionSteps = 40;
}

void ActionAnotherRoom(BUILTIN_ARGS) {
  SetTransition(args[1]);
  Room_Goto(Int(args[0]));
}

void ActionCurrentRoom(BUILTIN_ARGS) {
  SetTransition(args[0]);
  Room_Restart();
}

void ActionPreviousRoom(BUILTIN_ARGS) {
  SetTransition(args[0]);
  Room_GotoPrevious();
}

void ActionNextRoom(BUILTIN_ARGS) {
  SetTransition(args[0]);
  Room_GotoNext();
}

void ActionExecuteScript(BUILTIN_ARGS) {
  if (!Script_Call(Int(args[0]), self, other, result, args + 1, 5)) {
    Error_ReportWithContext(ErrorState.message, false);
    Error_ClearFlag();
  }
}

void ActionSetAlarm(BUILTIN_ARGS) {
  if (!self) return;
  int32_t k = Int(args[1]);
  // An alarm number outside 0..7 writes alarm 0, as the variable does.
  int32_t& alarm = self->alarm[k >= 0 && k < kAlarmCount ? k : 0];
  int32_t steps = Int(args[0]);
  alarm = ArgumentRelative && alarm >= 0 ? alarm + steps : steps;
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
    {"action_inherited", Inherited},
    {"event_inherited", Inherited},
    {"action_kill_object", ActionKillObject},
    {"action_create_object", ActionCreateObject},
    {"action_change_object", ActionChangeObject},
    {"action_kill_position", ActionKillPosition},
    {"action_set_sprite", ActionSetSprite},
    {"action_another_room", ActionAnotherRoom},
    {"action_current_room", ActionCurrentRoom},
    {"action_previous_room", ActionPreviousRoom},
    {"action_next_room", ActionNextRoom},
    {"action_end_game", GameEnd},
    {"action_restart_game", GameRestart},
    {"action_execute_script", ActionExecuteScript},
    {"action_set_alarm", ActionSetAlarm},
};
}  // namespace

TFunctionBindings Function_Game_Bindings() { return kFunctions; }
