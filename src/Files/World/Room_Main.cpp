// The table of rooms and the room order; the live room states, the room
// commands, entering and leaving rooms, and starting and ending the game.
#include "Room_Main.h"

#include <algorithm>
#include <unordered_set>

#include "../Code/Code_Error.h"
#include "../Code/Code_Exec.h"
#include "../Code/Code_ExecString.h"
#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Room_Draw.h"
#include "../Run/Run_Command.h"
#include "../Run/Run_Global.h"
#include "../Run/Run_Handle_Interaction.h"
#include "../Run/Run_Variables.h"
#include "../Sound/Sound_Main.h"
#include "../Support/Support_Random.h"
#include "../Values/Variable_Main.h"
#include "Event_Main.h"
#include "Instance_Main.h"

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

namespace {
struct TRoomWorld {
  int32_t currentIndex = -1;
  CRoomState* current = nullptr;
  // One entry per room index; null where the room has no live state.
  std::vector<std::unique_ptr<CRoomState>> states;
  std::vector<std::unique_ptr<CInstance>> carry;
};

TRoomWorld& World() {
  static TRoomWorld world;
  return world;
}

std::unique_ptr<CRoomState>* Slot(int32_t index) {
  auto& states = World().states;
  if (index < 0 || index >= Rooms.Count()) return nullptr;
  if (states.size() < static_cast<size_t>(Rooms.Count())) states.resize(Rooms.Count());
  return &states[index];
}

void SetCurrent(int32_t index, CRoomState* state) {
  World().currentIndex = index;
  World().current = state;
  Instance_SetRoom(state);
}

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

// Brings the carried persistent instances into the current room; each
// replaces an instance with its id, so it is never doubled.
void BringCarried(CRoomState& room) {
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
}  // namespace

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

void Room_Enter(int32_t index, bool gameStart) {
  Game.request = kRequestNone;
  InputState_Clear();
  Run_ClearKeyStates();
  std::unique_ptr<CRoomState>* slot = Slot(index);
  if (!slot) {
    Fatal("Unexisting room number: " + std::to_string(index));
    return;
  }
  bool isNew = !*slot;
  if (isNew) *slot = Room_BuildState(index);
  CRoomState& room = **slot;
  SetCurrent(index, &room);
  Room_SetScreenSize();

  size_t fromRecord = room.instances.size();
  BringCarried(room);
  if (isNew) {
    for (size_t i = 0; i < fromRecord; ++i) {
      CInstance* inst = room.instances[i].get();
      if (inst->marked) continue;
      if (!inst->creationCode.empty())
        RunCreationCode(inst->creationCode, "COMPILATION ERROR in initialization code for instance\r", inst);
      Event_Perform(inst, inst, kEventCreate, 0);
    }
  }
  World().carry.clear();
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

  auto& carry = World().carry;
  carry.clear();
  carry.reserve(10);
  for (auto& p : room->instances) {
    if (p->marked || !p->persistent) continue;
    carry.push_back(std::make_unique<CInstance>(*p));
    p->marked = true;
  }
  if (!room->persistent) {
    std::unique_ptr<CRoomState>* slot = Slot(room->index);
    if (slot && slot->get() == room) slot->reset();
    // A state that is not in the table any more (replaced meanwhile) is
    // not ours to free; either way no room is current now.
    SetCurrent(World().currentIndex, nullptr);
  }
  // Load-on-use images give their surfaces back until they are drawn again.
  Images_DiscardLoadOnUse();
  Sounds_ReleaseIdle();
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
  if (wasCurrent) SetCurrent(index, slot->get());
}

void Room_FreeAllStates() {
  SetCurrent(World().currentIndex, nullptr);
  World().states.clear();
  World().carry.clear();
}

void Room_Reset() {
  Room_FreeAllStates();
  SetCurrent(-1, nullptr);
}

bool Room_MakeCurrent(int32_t index) {
  CRoomState* state = Room_GetState(index);
  if (!state) return false;
  SetCurrent(index, state);
  return true;
}

std::vector<std::unique_ptr<CInstance>>& Room_CarryList() { return World().carry; }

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
