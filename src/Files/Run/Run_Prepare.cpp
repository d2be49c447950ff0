// Compiling the game's code before it starts. Scripts are compiled here;
// the actions of time lines and objects are prepared by the world.
#include "Run_Prepare.h"

#include <memory>

#include "../Code/Script_Main.h"
#include "../Support/Support_Error.h"
#include "../World/Object_Main.h"
#include "../World/TimeLine_Main.h"
#include "Event_Action.h"
#include "Event_Main.h"

// Time lines are prepared first, so this is where the prepared forms of a
// previous game are forgotten.
bool TimeLines_Compile() {
  Action_ClearPrepared();
  Event_ResetCaches();
  for (int i = 0; i < TimeLines.Count(); ++i) {
    const CTimeLine* t = TimeLines.Get(i);
    if (!t) continue;
    for (const TMoment& m : t->moments)
      if (!Action_PrepareEvent(m.event, i, kEventTypeTimeLine, m.step)) return false;
  }
  return true;
}

bool Scripts_Compile() {
  for (int i = 0; i < Scripts.Count(); ++i) {
    CScript* script = Scripts.Get(i);
    if (!script || script->code) continue;
    auto code = std::make_unique<CCode>(script->text, false);
    if (!code->Compile()) {
      Error_Report("COMPILATION ERROR in Script: " + Scripts.Name(i) + "\r" + ErrorState.message, true);
      return false;
    }
    script->code = std::move(code);
  }
  return true;
}

bool Objects_Compile() {
  Event_ResetCaches();
  for (int i = 0; i < Objects.Count(); ++i) {
    const CObject* o = Objects.Get(i);
    if (!o) continue;
    for (int32_t type = 0; type < kEventTypeCount; ++type)
      for (const auto& [sub, event] : o->events[type])
        if (!Action_PrepareEvent(event, i, type, sub)) return false;
  }
  return true;
}
