// Starting the runtime afresh.
#include "Run_Reset.h"

#include "../Code/Code_Error.h"
#include "../Code/Code_Exec.h"
#include "../Code/Script_Main.h"
#include "../Functions/Function_File.h"
#include "../Graphics/Graphics_Draw.h"
#include "../Graphics/Graphics_Main.h"
#include "../Sound/Sound_Main.h"
#include "../Support/Support_Random.h"
#include "../Values/Variable_Main.h"
#include "../Windows/Forms_Message.h"
#include "../Windows/Forms_Score.h"
#include "../Windows/Help_Main.h"
#include "../World/Background_Main.h"
#include "../World/Collision_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Event_Action.h"
#include "../World/Event_Main.h"
#include "../World/Instance_Main.h"
#include "../World/Object_Main.h"
#include "../World/Option_Main.h"
#include "../World/Path_Main.h"
#include "../World/Room_Main.h"
#include "../World/Sprite_Main.h"
#include "../World/TimeLine_Main.h"
#include "Run_Global.h"
#include "Run_Handle_Interaction.h"
#include "Run_Variables.h"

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
  GDI_PolygonBegin();
}
