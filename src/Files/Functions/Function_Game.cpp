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
using TArgs = const RValue*;

int32_t Int(const RValue& v) { return Value_Round(v.real); }
bool Flag(const RValue& v) { return v.real >= 0.5; }

// -1 and -2 name the caller and the other instance; destroyed ones count
// as gone.
bool Alive(const CInstance* inst) { return inst && !inst->marked; }

int32_t IdOrNoone(const CInstance* inst) { return inst ? inst->id : kNoone; }

// ---- instances ----

void InstanceCreate(CInstance*, CInstance*, int32_t, RValue& r, TArgs a) {
  // A missing object is reported and yields noone.
  r.SetReal(IdOrNoone(Instance_CreateWithEvent(Int(a[2]), a[0].real, a[1].real)));
}

void InstanceDestroy(CInstance* self, CInstance*, int32_t, RValue&, TArgs) { Instance_Destroy(self); }

void InstanceCopy(CInstance* self, CInstance*, int32_t, RValue& r, TArgs a) {
  r.SetReal(IdOrNoone(Instance_Copy(self, Flag(a[0]))));
}

void InstanceChange(CInstance* self, CInstance*, int32_t, RValue&, TArgs a) {
  Instance_Change(self, Int(a[0]), Flag(a[1]));
}

void InstanceExists(CInstance* self, CInstance* other, int32_t, RValue& r, TArgs a) {
  int32_t what = Int(a[0]);
  bool exists = what == kSelectSelf    ? Alive(self)
                : what == kSelectOther ? Alive(other)
                                       : Instance_Exists(what);
  r.SetReal(exists ? 1 : 0);
}

void InstanceNumber(CInstance* self, CInstance* other, int32_t, RValue& r, TArgs a) {
  int32_t what = Int(a[0]);
  if (what == kSelectSelf || what == kSelectOther) {
    r.SetReal(Alive(what == kSelectSelf ? self : other) ? 1 : 0);
    return;
  }
  r.SetReal(Instance_Number(what));
}

void InstanceFind(CInstance*, CInstance*, int32_t, RValue& r, TArgs a) {
  r.SetReal(Instance_FindNth(Int(a[0]), Int(a[1])));
}

void InstanceNearest(CInstance*, CInstance*, int32_t, RValue& r, TArgs a) {
  r.SetReal(IdOrNoone(Instance_Nearest(Int(a[2]), a[0].real, a[1].real)));
}

void InstanceFurthest(CInstance*, CInstance*, int32_t, RValue& r, TArgs a) {
  r.SetReal(IdOrNoone(Instance_Furthest(Int(a[2]), a[0].real, a[1].real)));
}

// ---- rooms and the game ----

void RoomGoto(CInstance*, CInstance*, int32_t, RValue&, TArgs a) { Room_Goto(Int(a[0])); }
void RoomGotoPrevious(CInstance*, CInstance*, int32_t, RValue&, TArgs) { Room_GotoPrevious(); }
void RoomGotoNext(CInstance*, CInstance*, int32_t, RValue&, TArgs) { Room_GotoNext(); }
void RoomRestart(CInstance*, CInstance*, int32_t, RValue&, TArgs) { Room_Restart(); }
void RoomPrevious(CInstance*, CInstance*, int32_t, RValue& r, TArgs a) {
  r.SetReal(Room_Previous(Int(a[0])));
}
void RoomNext(CInstance*, CInstance*, int32_t, RValue& r, TArgs a) { r.SetReal(Room_Next(Int(a[0]))); }
void GameEnd(CInstance*, CInstance*, int32_t, RValue&, TArgs) { Game.request = kRequestEnd; }
void GameRestart(CInstance*, CInstance*, int32_t, RValue&, TArgs) { Game.request = kRequestRestart; }

// ---- events ----

void EventPerform(CInstance* self, CInstance* other, int32_t, RValue&, TArgs a) {
  Event_Perform(self, other, Int(a[0]), Int(a[1]));
}

void EventUser(CInstance* self, CInstance* other, int32_t, RValue&, TArgs a) {
  Event_Perform(self, other, kEventOther, kOtherUser0 + Int(a[0]));
}

void EventPerformObject(CInstance* self, CInstance* other, int32_t, RValue&, TArgs a) {
  Event_PerformObject(Int(a[0]), self, other, Int(a[1]), Int(a[2]));
}

void Inherited(CInstance* self, CInstance* other, int32_t, RValue&, TArgs) {
  Event_PerformInherited(self, other);
}

// ---- actions ----

void ActionKillObject(CInstance* self, CInstance*, int32_t, RValue&, TArgs) { Instance_Destroy(self); }

void ActionCreateObject(CInstance* self, CInstance*, int32_t, RValue&, TArgs a) {
  double x = a[1].real, y = a[2].real;
  if (ArgumentRelative && self) {
    x += self->x;
    y += self->y;
  }
  Instance_CreateWithEvent(Int(a[0]), x, y);
}

// The room actions take the transition as their argument, with a fixed
// time and number of steps.
void SetTransition(const RValue& kind) {
  GameValues.transitionKind = Int(kind);
  GameValues.transitionTime = 1000;
  GameValues.transitionSteps = 40;
}

void ActionAnotherRoom(CInstance*, CInstance*, int32_t, RValue&, TArgs a) {
  SetTransition(a[1]);
  Room_Goto(Int(a[0]));
}

void ActionCurrentRoom(CInstance*, CInstance*, int32_t, RValue&, TArgs a) {
  SetTransition(a[0]);
  Room_Restart();
}

void ActionPreviousRoom(CInstance*, CInstance*, int32_t, RValue&, TArgs a) {
  SetTransition(a[0]);
  Room_GotoPrevious();
}

void ActionNextRoom(CInstance*, CInstance*, int32_t, RValue&, TArgs a) {
  SetTransition(a[0]);
  Room_GotoNext();
}

void ActionExecuteScript(CInstance* self, CInstance* other, int32_t, RValue& r, TArgs a) {
  if (!Script_Call(Int(a[0]), self, other, r, a + 1, 5)) {
    Error_ReportWithContext(ErrorState.message, false);
    Error_ClearFlag();
  }
}

void ActionSetAlarm(CInstance* self, CInstance*, int32_t, RValue&, TArgs a) {
  if (!self) return;
  int32_t k = Int(a[1]);
  // An alarm number outside 0..7 writes alarm 0, as the variable does.
  int32_t& alarm = self->alarm[k >= 0 && k < kAlarmCount ? k : 0];
  int32_t steps = Int(a[0]);
  alarm = ArgumentRelative && alarm >= 0 ? alarm + steps : steps;
}

struct TBinding {
  const char* name;
  TBuiltinHandler handler;
};

const TBinding kFunctions[] = {
    {"instance_create", InstanceCreate},
    {"instance_destroy", InstanceDestroy},
    {"instance_copy", InstanceCopy},
    {"instance_change", InstanceChange},
    {"instance_exists", InstanceExists},
    {"instance_number", InstanceNumber},
    {"instance_find", InstanceFind},
    {"instance_nearest", InstanceNearest},
    {"instance_furthest", InstanceFurthest},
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

void Function_Game_Register() {
  for (const auto& f : kFunctions) Function_SetHandler(f.name, f.handler);
}
