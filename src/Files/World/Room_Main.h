// The table of rooms, the room order and the last ids handed out.
#pragma once

#include <vector>

#include "../Support/Support_Table.h"
#include "Room_Class.h"

constexpr int32_t kRoomSectionVersion = 420;
constexpr int32_t kRoomOrderVersion = 500;

extern TResourceTable<CRoom> Rooms;
extern std::vector<int32_t> RoomOrder;
extern int32_t LastInstanceId;
extern int32_t LastTileId;

bool Rooms_Read(CStream& s);
void Rooms_Write(CStream& s);
// Accepts versions 400 to 500; at least one room is required.
bool RoomOrder_Read(CStream& s);
void RoomOrder_Write(CStream& s, const std::vector<int32_t>& order);
