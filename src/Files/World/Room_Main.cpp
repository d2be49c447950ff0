// The table of rooms and the room order.
#include "Room_Main.h"

TResourceTable<CRoom> Rooms;
std::vector<int32_t> RoomOrder;
int32_t LastInstanceId = 100000;
int32_t LastTileId = 10000000;

bool Rooms_Read(CStream& s) {
  if (!ReadResourceSection(s, Rooms, kRoomSectionVersion)) return false;
  LastInstanceId = ReadInteger(s);
  LastTileId = ReadInteger(s);
  return true;
}

void Rooms_Write(CStream& s) {
  WriteResourceSection(s, Rooms, kRoomSectionVersion);
  WriteInteger(s, LastInstanceId);
  WriteInteger(s, LastTileId);
}

bool RoomOrder_Read(CStream& s) {
  RoomOrder.clear();
  int32_t version = ReadInteger(s);
  if (version < 400 || version > 500) return false;
  int32_t n = ReadInteger(s);
  if (n < 1) return false;
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  RoomOrder.resize(n);
  for (auto& r : RoomOrder) r = ReadInteger(s);
  return true;
}

void RoomOrder_Write(CStream& s, const std::vector<int32_t>& order) {
  WriteInteger(s, kRoomOrderVersion);
  WriteInteger(s, static_cast<int32_t>(order.size()));
  for (int32_t r : order) WriteInteger(s, r);
}
