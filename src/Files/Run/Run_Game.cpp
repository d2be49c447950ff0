// The game's life cycle: starting and ending the game, entering and leaving
// rooms, and serving the request that the world left pending between frames.
#include "Run_Game.h"

#include <algorithm>

#include "../Code/Code_Exec.h"
#include "../Code/Code_ExecString.h"
#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Room_Draw.h"
#include "../Sound/Sound_Main.h"
#include "../Support/Support_Error.h"
#include "../Support/Support_Random.h"
#include "../Values/Variable_Main.h"
#include "../World/Game_State.h"
#include "../World/Game_Values.h"
#include "../World/Instance_Main.h"
#include "../World/Room_Main.h"
#include "Event_Main.h"
#include "Run_Command.h"
#include "Run_Handle_Interaction.h"

namespace {
// A fatal report sets the error stop itself; once the game is stopping
// nothing more is reported and nothing changes.
void Fatal(const std::string& message) { Error_ReportWithContext(message, true); }

// Compiles and runs creation code; a compile error is reported (not fatal)
// with the heading and the code is skipped.
void RunCreationCode(const std::string& text, const char* heading, CInstance* self) {
  CCode code(text, false);
  if (!code.Compile()) {
    Error_Report(heading + ErrorState.message, false);
    Error_ClearFlag();
    return;
  }
  RValue result;
  Code_RunAndReport(self, self, code, result);
}
}  // namespace

void Room_Enter(int32_t index, bool gameStart) {
  Game.request = kRequestNone;
  InputState_Clear();
  Run_ClearKeyStates();
  bool isNew = false;
  CRoomState* entered = Room_StateForEntry(index, isNew);
  if (!entered) {
    Fatal("Unexisting room number: " + std::to_string(index));
    return;
  }
  CRoomState& room = *entered;
  Room_SetCurrent(index, &room);
  Room_SetScreenSize();

  size_t fromRecord = room.instances.size();
  Room_BringCarried(room);
  if (isNew) {
    for (size_t i = 0; i < fromRecord; ++i) {
      CInstance* inst = room.instances[i].get();
      if (inst->marked) continue;
      if (!inst->creationCode.empty())
        RunCreationCode(inst->creationCode, "COMPILATION ERROR in initialization code for instance\r", inst);
      Event_Perform(inst, inst, kEventCreate, 0);
    }
  }
  Room_CarryList().clear();
  if (gameStart) Event_PerformForAll(kEventOther, kOtherGameStart);
  if (isNew && !room.creationCode.empty()) {
    // A temporary instance outside the room: id 0, object 0, at (0, 0).
    CInstance temporary;
    RunCreationCode(room.creationCode, "COMPILATION ERROR in room script\r", &temporary);
  }
  Event_PerformForAll(kEventOther, kOtherRoomStart);
  if (Game.request == kRequestNone) {
    Room_Draw();
    Room_PresentFrame(GameValues.transitionKind, GameValues.transitionTime, GameValues.transitionSteps);
    GameValues.transitionKind = 0;
  }
}

void Room_Leave(bool gameEnd) {
  CRoomState* room = Room_Current();
  if (!room) return;
  room->RemoveMarked();
  int32_t request = Game.request;
  Game.request = kRequestNone;
  Event_PerformForAll(kEventOther, kOtherRoomEnd);
  if (gameEnd) Event_PerformForAll(kEventOther, kOtherGameEnd);
  Game.request = request;

  Room_CarryPersistent(*room);
  Room_ReleaseIfNotPersistent(*room);
  // Load-on-use images give their surfaces back until they are drawn again.
  Images_DiscardLoadOnUse();
  Sounds_ReleaseIdle();
}

void Game_Start() {
  // A restart being served is done with once the game starts over.
  Game.request = kRequestNone;
  Variables_Reset();
  GameValues_Reset();
  Random_Randomize();
  Room_FreeAllStates();
  Instance_SetLastId(std::max(LastInstanceId, kFirstInstanceId));
  Game.stepCount = 0;
  ErrorState.gameUnderWay = true;
  // A fatal error in the library code leaves its error stop pending rather
  // than entering the first room as if nothing happened.
  if (!LibraryInit_Run()) return;
  // The cursor follows the settings with the display.
  if (RoomOrder.empty()) {
    Fatal("Unexisting room number: -1");
    return;
  }
  Room_Enter(RoomOrder.front(), true);
}

void Game_End() {
  Room_Leave(true);
  Room_FreeAllStates();
  ErrorState.gameUnderWay = false;
}

void Game_Restart() {
  Game_End();
  Game_Start();
}

bool Game_ServeRequest() {
  int32_t request = Game.request;
  if (request == kRequestNone) return true;
  if (request >= 0) {
    Room_Leave(false);
    Room_Enter(request, false);
    return true;
  }
  switch (request) {
    case kRequestRestart:
      Game_Restart();
      return true;
    case kRequestLoad:
      Game.request = kRequestNone;
      InputState_Clear();
      Run_ClearKeyStates();
      Game_Load(Game.loadFileName);
      return true;
    case kRequestEnd:
    case kRequestErrorStop:
    default:
      // Any other value cannot be served; ending is the safe reading.
      Game.running = false;
      return false;
  }
}
