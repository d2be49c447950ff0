// How a game takes its errors.
#include "Game_Errors.h"

#include "DataFile_Main.h"
#include "Event_Name.h"
#include "Game_State.h"
#include "Object_Main.h"
#include "Option_Main.h"
#include "TimeLine_Main.h"

namespace {

TErrorRules Rules() {
  TErrorRules r;
  r.abortOnError = Options.abortOnError;
  // Error boxes are kept away from an exclusive screen while the game runs.
  r.display = Options.displayErrors && !(Options.exclusive && ErrorState.gameUnderWay);
  // In secure mode the log, like every file a game writes, may not be a
  // link that leads out of the game's folder.
  r.writeLog = Options.writeErrors && !SecureMode_Refuses("game_errors.log");
  return r;
}

std::string Compose(const std::string& message, bool fatal, const TEventContext& c) {
  const char* crlf = "\r\n";
  std::string s = fatal ? "FATAL ERROR in" : "ERROR in";
  s += crlf;
  s += "action number " + std::to_string(int64_t(c.actionNumber) + 1) + crlf;
  if (c.eventType == kEventTypeTimeLine) {
    s += "at time step " + std::to_string(c.eventNumber) + crlf;
    s += "of time line " + TimeLines.Name(c.objectIndex) + ":" + crlf;
  } else {
    s += "of " + Event_Name(c.eventType, c.eventNumber) + crlf;
    s += "for object " + Objects.Name(c.objectIndex) + ":" + crlf;
  }
  s += crlf;
  s += message;
  return s;
}

void Stop() { Game.request = kRequestErrorStop; }

}  // namespace

TErrorHooks GameErrors_Hooks() {
  TErrorHooks hooks;
  hooks.rules = Rules;
  hooks.compose = Compose;
  hooks.stop = Stop;
  return hooks;
}
