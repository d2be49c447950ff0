// The table of rooms and the room order; the live room states and the room
// commands.
#include "Room_Main.h"

#include <algorithm>
#include <unordered_set>

#include "../Support/Support_Error.h"
#include "Game_State.h"
#include "Instance_Main.h"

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

namespace {

// A fatal report sets the error stop itself; once the game is stopping
// nothing more is reported and nothing changes.
void Fatal(const std::string& message) { Error_ReportWithContext(message, true); }

TRoomWorld& World() { return WorldState.roomStates; }

std::unique_ptr<CRoomState>* Slot(int32_t index) {
  auto& states = World().states;
  if (index < 0 || index >= Rooms.Count()) return nullptr;
  if (states.size() < static_cast<size_t>(Rooms.Count())) states.resize(Rooms.Count());
  return &states[index];
}

}  // namespace

void Room_BringCarried(CRoomState& room) {
  auto& carry = World().carry;
  if (carry.empty()) return;
  std::unordered_set<int32_t> ids;
  for (const auto& c : carry) ids.insert(c->id);
  for (auto& p : room.instances)
    if (ids.count(p->id)) p->marked = true;
  for (auto& c : carry) {
    CInstance* arrived = Instance_Add(c->objectIndex, c->x, c->y);
    room.byId.erase(arrived->id);
    *arrived = *c;
    room.byId[arrived->id] = arrived;
  }
  carry.clear();
}

void Room_SetCurrent(int32_t index, CRoomState* state) {
  World().currentIndex = index;
  World().current = state;
  Instance_SetRoom(state);
}

CRoomState* Room_Current() { return World().current; }

int32_t Room_CurrentIndex() { return World().currentIndex; }

void Room_Goto(int32_t index) {
  if (!Rooms.Exists(index)) {
    Fatal("Unexisting room number: " + std::to_string(index));
    return;
  }
  Game.request = index;
}

void Room_GotoPrevious() {
  int32_t current = Room_CurrentIndex();
  if (!RoomOrder.empty() && current == RoomOrder.front()) {
    Fatal("Moving to previous room before the first room.");
    return;
  }
  Room_Goto(Room_Previous(current));
}

void Room_GotoNext() {
  int32_t current = Room_CurrentIndex();
  if (!RoomOrder.empty() && current == RoomOrder.back()) {
    Fatal("Moving to next room after the last room.");
    return;
  }
  Room_Goto(Room_Next(current));
}

void Room_Restart() { Room_Goto(Room_CurrentIndex()); }

// A room missing from the order is looked up as if it were the last entry
// (for the previous room) or the first (for the next): callers only guard
// the first and the last rooms.
int32_t Room_Previous(int32_t index) {
  if (!Rooms.Exists(index) || RoomOrder.empty() || index == RoomOrder.front()) return -1;
  auto it = std::find(RoomOrder.begin(), RoomOrder.end(), index);
  size_t pos = it == RoomOrder.end() ? RoomOrder.size() - 1 : it - RoomOrder.begin();
  return pos >= 1 ? RoomOrder[pos - 1] : -1;
}

int32_t Room_Next(int32_t index) {
  if (!Rooms.Exists(index) || RoomOrder.empty() || index == RoomOrder.back()) return -1;
  auto it = std::find(RoomOrder.begin(), RoomOrder.end(), index);
  size_t pos = it == RoomOrder.end() ? 0 : it - RoomOrder.begin();
  return pos + 1 < RoomOrder.size() ? RoomOrder[pos + 1] : -1;
}

std::unique_ptr<CRoomState> Room_BuildState(int32_t index) {
  const CRoom* room = Rooms.Get(index);
  if (!room) return nullptr;
  auto state = std::make_unique<CRoomState>();
  RoomState_CopyFrom(*state, *room, index);
  return state;
}

CRoomState* Room_GetState(int32_t index) {
  std::unique_ptr<CRoomState>* slot = Slot(index);
  return slot ? slot->get() : nullptr;
}

void Room_SetState(int32_t index, std::unique_ptr<CRoomState> state) {
  std::unique_ptr<CRoomState>* slot = Slot(index);
  if (!slot) return;
  bool wasCurrent = World().current && World().current == slot->get();
  if (state) {
    state->index = index;
    state->RebuildLists();
  }
  *slot = std::move(state);
  if (wasCurrent) Room_SetCurrent(index, slot->get());
}

void Room_FreeAllStates() {
  Room_SetCurrent(World().currentIndex, nullptr);
  World().states.clear();
  World().carry.clear();
}

void Room_Reset() {
  Room_FreeAllStates();
  Room_SetCurrent(-1, nullptr);
}

bool Room_MakeCurrent(int32_t index) {
  CRoomState* state = Room_GetState(index);
  if (!state) return false;
  Room_SetCurrent(index, state);
  return true;
}

std::vector<std::unique_ptr<CInstance>>& Room_CarryList() { return World().carry; }

CRoomState* Room_StateForEntry(int32_t index, bool& isNew) {
  std::unique_ptr<CRoomState>* slot = Slot(index);
  isNew = false;
  if (!slot) return nullptr;
  isNew = !*slot;
  if (isNew) *slot = Room_BuildState(index);
  return slot->get();
}

void Room_CarryPersistent(CRoomState& room) {
  auto& carry = World().carry;
  carry.clear();
  carry.reserve(10);
  for (auto& p : room.instances) {
    if (p->marked || !p->persistent) continue;
    carry.push_back(std::make_unique<CInstance>(*p));
    p->marked = true;
  }
}

void Room_ReleaseIfNotPersistent(CRoomState& room) {
  if (room.persistent) return;
  std::unique_ptr<CRoomState>* slot = Slot(room.index);
  if (slot && slot->get() == &room) slot->reset();
  // A state that is not in the table any more (replaced meanwhile) is
  // not ours to free; either way no room is current now.
  Room_SetCurrent(World().currentIndex, nullptr);
}

void Room_RemoveMarked() {
  if (CRoomState* room = Room_Current()) room->RemoveMarked();
}

namespace {
// Sorts larger depth first, keeping the order of equal depths; returns
// whether anything moved.
template <class T, class Depth>
bool InsertionSortByDepth(std::vector<T>& items, Depth depth) {
  bool moved = false;
  for (size_t i = 1; i < items.size(); ++i) {
    if (!(depth(items[i - 1]) < depth(items[i]))) continue;
    T item = std::move(items[i]);
    const double d = depth(item);
    size_t j = i;
    while (j > 0 && depth(items[j - 1]) < d) {
      items[j] = std::move(items[j - 1]);
      --j;
    }
    items[j] = std::move(item);
    moved = true;
  }
  return moved;
}
}  // namespace

void Room_DepthSort() {
  CRoomState* room = Room_Current();
  if (!room) return;
  // Stable, larger depth first: instances of equal depth keep their order.
  // An insertion sort costs one pass over a list that is already in order,
  // which is the usual case from one frame to the next.
  if (InsertionSortByDepth(room->instances, [](const auto& p) { return p->depth; }))
    room->orderChanged = true;
  InsertionSortByDepth(room->tiles, [](const TRoomTile& t) { return t.depth; });
}

void Room_MoveBackgrounds() {
  CRoomState* room = Room_Current();
  if (!room) return;
  for (auto& layer : room->backgrounds) {
    layer.x += layer.hspeed;
    layer.y += layer.vspeed;
  }
}
