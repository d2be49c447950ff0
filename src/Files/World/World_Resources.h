// The game's resources as the game file gives them, and its settings: the
// part of this floor's state that loading fills. The runtime replaces it
// whole to start afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "../Support/Support_Table.h"
#include "Background_Class.h"
#include "DataFile_Class.h"
#include "Object_Class.h"
#include "Option_Class.h"
#include "Path_Class.h"
#include "Room_Class.h"
#include "Sprite_Class.h"
#include "TimeLine_Class.h"

struct TWorldResources {
  TOptions options;
  TResourceTable<CSprite> sprites;
  TResourceTable<CBackground> backgrounds;
  TResourceTable<CPath> paths;
  TResourceTable<CDataFile> dataFiles;
  TResourceTable<CTimeLine> timeLines;
  TResourceTable<CObject> objects;
  TResourceTable<CRoom> rooms;
  std::vector<int32_t> roomOrder;
  // The largest ids the rooms' instances and tiles were given.
  int32_t lastInstanceId = 100000;
  int32_t lastTileId = 10000000;
};

extern TWorldResources WorldResources;

inline TOptions& Options = WorldResources.options;
inline TResourceTable<CSprite>& Sprites = WorldResources.sprites;
inline TResourceTable<CBackground>& Backgrounds = WorldResources.backgrounds;
inline TResourceTable<CPath>& Paths = WorldResources.paths;
inline TResourceTable<CDataFile>& DataFiles = WorldResources.dataFiles;
inline TResourceTable<CTimeLine>& TimeLines = WorldResources.timeLines;
inline TResourceTable<CObject>& Objects = WorldResources.objects;
inline TResourceTable<CRoom>& Rooms = WorldResources.rooms;
inline std::vector<int32_t>& RoomOrder = WorldResources.roomOrder;
inline int32_t& LastInstanceId = WorldResources.lastInstanceId;
inline int32_t& LastTileId = WorldResources.lastTileId;
