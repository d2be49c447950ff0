// Starting the runtime afresh.
#include "Runner_Reset.h"

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Script_Main.h"
#include "Files/Functions/Function_File.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Run/Event_Action.h"
#include "Files/Run/Event_Main.h"
#include "Files/Run/Run_Handle_Interaction.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_Error.h"
#include "Files/Support/Support_Random.h"
#include "Files/Values/Variable_Main.h"
#include "Files/Windows/Forms_Message.h"
#include "Files/Windows/Forms_Score.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/Collision_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"

void Runtime_ClearResources() {
  Sounds.Clear();
  Sprites.Clear();
  Backgrounds.Clear();
  Paths.Clear();
  Scripts.Clear();
  DataFiles.Clear();
  TimeLines.Clear();
  Objects.Clear();
  Rooms.Clear();
  RoomOrder.clear();
  LastInstanceId = 100000;
  LastTileId = 10000000;
  LibraryInitCode.clear();
  GameInfo = TGameInfo();
}

void Runtime_Reset() {
  // The display first: its images were made from the resources.
  Display_Shutdown();
  // The world first: rooms and instances refer to objects and events.
  Room_Reset();
  Instance_ClearAll();
  Action_ClearPrepared();
  Event_ResetCaches();
  Runtime_ClearResources();
  Options_Reset();
  Error_Reset();
  Game_Reset();
  Variables_Reset();
  RunVariables_ResetAll();
  Input_Reset();
  Collision_Reset();
  Random_Reset();
  TextFile_Reset();
  Code_ResetExecutor();
  // The looks games gave the runner's windows, and the polygon being drawn.
  ScoreStyle_Reset();
  Message_ResetStyle();
  Canvas_PolygonBegin();
}
