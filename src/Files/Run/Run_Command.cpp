// Saved games: the file layout, and the save and load commands.
#include "Run_Command.h"

#include <cerrno>
#include <cstdio>

#include "../Graphics/Room_Draw.h"
#include "../Platform/Platform_File.h"
#include "../Support/Support_Error.h"
#include "../Support/Support_Table.h"
#include "../Values/Variable_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Game_State.h"
#include "../World/Room_Main.h"
#include "Run_Variables.h"

namespace {

// The fewest bytes each record can take, so that a count read from a file
// can be checked against what is left of it before anything is allocated.
constexpr size_t kIntBytes = 4, kRealBytes = 8, kBoolBytes = 4, kStringBytes = 4;
// This is the variable list header: its version and its entry count, one integer each.
constexpr size_t kVariableListBytes = 2 * kIntBytes;  // version and count
// These are the fields of SaveGame_WriteInstance, in order, each at its least size; a string
// counts only its 4-byte length. The total is 296 bytes. If the record gains or loses a field,
// this sum has to follow it. Overcounting would make valid saves look too short.
constexpr size_t kInstanceBytes = kIntBytes * 2 + kRealBytes * 5 + kIntBytes + kRealBytes + kBoolBytes +
                                  kRealBytes * 13 + kIntBytes * 4 + kBoolBytes * 3 + kIntBytes +
                                  kIntBytes * 8 + kBoolBytes + kIntBytes + kRealBytes * 3 + kIntBytes +
                                  kRealBytes * 2 + kStringBytes + kVariableListBytes;
// These are the fields of WriteTile, in order, 76 bytes in all.
constexpr size_t kTileBytes =
    kRealBytes * 2 + kIntBytes * 5 + kRealBytes + kIntBytes + kRealBytes * 3 + kBoolBytes;

// SaveGame_Read catches this exception and turns it into kCorrupt. It must not escape any other
// way.
[[noreturn]] void Corrupt() { throw EStreamReadError("Stream read error"); }

// A variable list of another version would leave the rest of the file
// unreadable, so it is a broken file here.
void ReadVariables(CStream& s, CVariableList& list) {
  // The version is peeked at and the stream seeks back, so that ReadFrom sees the whole list,
  // version included.
  size_t at = s.Position();
  if (ReadInteger(s) != kVariableStreamVersion) Corrupt();
  s.Seek(at);
  list.ReadFrom(s);
}

// Records carry no size prefix, so the field order here must match ReadLayer exactly. A single
// difference shifts every field read after it.
void WriteLayer(CStream& s, const TRoomBackground& b) {
  WriteBoolean(s, b.visible);
  WriteBoolean(s, b.foreground);
  WriteInteger(s, b.background);
  WriteReal(s, b.x);
  WriteReal(s, b.y);
  WriteBoolean(s, b.tileH);
  WriteBoolean(s, b.tileV);
  WriteReal(s, b.hspeed);
  WriteReal(s, b.vspeed);
  WriteReal(s, b.alpha);
}

void ReadLayer(CStream& s, TRoomBackground& b) {
  b.visible = ReadBoolean(s);
  b.foreground = ReadBoolean(s);
  b.background = ReadInteger(s);
  b.x = ReadReal(s);
  b.y = ReadReal(s);
  b.tileH = ReadBoolean(s);
  b.tileV = ReadBoolean(s);
  b.hspeed = ReadReal(s);
  b.vspeed = ReadReal(s);
  b.alpha = ReadReal(s);
}

void WriteView(CStream& s, const TRoomView& v) {
  WriteBoolean(s, v.visible);
  // Both directions walk the same kRoomViewFields table, which keeps the field order of writing
  // and reading in step.
  for (const auto& f : kRoomViewFields) WriteInteger(s, v.*f.member);
}

void ReadView(CStream& s, TRoomView& v) {
  v.visible = ReadBoolean(s);
  for (const auto& f : kRoomViewFields) v.*f.member = RoomView_ReadValue(s);
}

void WriteTile(CStream& s, const TRoomTile& t) {
  WriteReal(s, t.x);
  WriteReal(s, t.y);
  for (int32_t x : {t.background, t.left, t.top, t.width, t.height}) WriteInteger(s, x);
  WriteReal(s, t.depth);
  WriteInteger(s, t.id);
  WriteReal(s, t.xscale);
  WriteReal(s, t.yscale);
  WriteReal(s, t.alpha);
  WriteBoolean(s, t.visible);
}

void ReadTile(CStream& s, TRoomTile& t) {
  t.x = ReadReal(s);
  t.y = ReadReal(s);
  for (int32_t* x : {&t.background, &t.left, &t.top, &t.width, &t.height}) *x = ReadInteger(s);
  t.depth = ReadReal(s);
  t.id = ReadInteger(s);
  t.xscale = ReadReal(s);
  t.yscale = ReadReal(s);
  t.alpha = ReadReal(s);
  t.visible = ReadBoolean(s);
}

// The file always holds eight layers and eight views; a different count is
// read all the same, keeping the first eight.
template <class T, size_t N, class F>
void ReadAll(CStream& s, std::array<T, N>& into, F read) {
  // The count is always written as the number the format fixes; any other
  // would leave what follows read from the wrong place.
  if (ReadInteger(s) != static_cast<int32_t>(N)) Corrupt();
  // The fixed array is filled element by element; the file does not decide how many elements there
  // are.
  for (T& v : into) read(s, v);
}

}  // namespace

// ---- records ----

void SaveGame_WriteInstance(CStream& s, const CInstance& in) {
  // This field order is the file format; SaveGame_ReadInstance mirrors it line for line.
  WriteInteger(s, in.id);
  WriteInteger(s, in.spriteIndex);
  for (double v : {in.imageIndex, in.imageSingle, in.imageSpeed, in.imageScale, in.imageAlpha})
    WriteReal(s, v);
  WriteInteger(s, in.maskIndex);
  WriteReal(s, in.depth);
  WriteBoolean(s, in.precise);
  for (double v : {in.x, in.y, in.xstart, in.ystart, in.xprevious, in.yprevious, in.direction, in.speed,
                   in.friction, in.gravityDirection, in.gravity, in.hspeed, in.vspeed})
    WriteReal(s, v);
  for (int32_t v : {in.bboxLeft, in.bboxRight, in.bboxTop, in.bboxBottom}) WriteInteger(s, v);
  WriteBoolean(s, in.visible);
  WriteBoolean(s, in.solid);
  WriteBoolean(s, in.persistent);
  WriteInteger(s, in.objectIndex);
  // One integer is written per alarm slot; the array's size fixes the count, and the file does not
  // store it.
  for (int32_t a : in.alarm) WriteInteger(s, a);
  WriteBoolean(s, in.marked);
  WriteInteger(s, in.pathIndex);
  for (double v : {in.pathPosition, in.pathScale, in.pathOrientation}) WriteReal(s, v);
  WriteInteger(s, in.timelineIndex);
  WriteReal(s, in.timelinePosition);
  WriteReal(s, in.timelineSpeed);
  WriteString(s, in.creationCode);
  // The variable list comes last and carries its own version, which ReadVariables checks on the
  // way back in.
  in.variables.WriteTo(s);
}

void SaveGame_ReadInstance(CStream& s, CInstance& in) {
  in.id = ReadInteger(s);
  in.spriteIndex = ReadInteger(s);
  for (double* v : {&in.imageIndex, &in.imageSingle, &in.imageSpeed, &in.imageScale, &in.imageAlpha})
    *v = ReadReal(s);
  in.maskIndex = ReadInteger(s);
  in.depth = ReadReal(s);
  in.precise = ReadBoolean(s);
  for (double* v : {&in.x, &in.y, &in.xstart, &in.ystart, &in.xprevious, &in.yprevious, &in.direction,
                    &in.speed, &in.friction, &in.gravityDirection, &in.gravity, &in.hspeed, &in.vspeed})
    *v = ReadReal(s);
  for (int32_t* v : {&in.bboxLeft, &in.bboxRight, &in.bboxTop, &in.bboxBottom}) *v = ReadInteger(s);
  in.visible = ReadBoolean(s);
  in.solid = ReadBoolean(s);
  in.persistent = ReadBoolean(s);
  in.objectIndex = ReadInteger(s);
  for (int32_t& a : in.alarm) a = ReadInteger(s);
  in.marked = ReadBoolean(s);
  in.pathIndex = ReadInteger(s);
  for (double* v : {&in.pathPosition, &in.pathScale, &in.pathOrientation}) *v = ReadReal(s);
  in.timelineIndex = ReadInteger(s);
  in.timelinePosition = ReadReal(s);
  in.timelineSpeed = ReadReal(s);
  in.creationCode = ReadString(s);
  ReadVariables(s, in.variables);
}

void SaveGame_WriteRoomState(CStream& s, const CRoomState& r) {
  // The version comes first so that SaveGame_ReadRoomState can reject the record before reading
  // any field.
  WriteInteger(s, kRoomStateVersion);
  WriteString(s, r.caption);
  WriteInteger(s, r.width);
  WriteInteger(s, r.height);
  WriteInteger(s, r.gridY);
  WriteInteger(s, r.gridX);
  WriteInteger(s, r.speed);
  WriteBoolean(s, r.persistent);
  WriteInteger(s, r.backgroundColor);
  WriteBoolean(s, r.showBackgroundColor);
  WriteString(s, r.creationCode);
  // The count is written even though the format fixes it, because ReadAll refuses any other
  // number.
  WriteInteger(s, kRoomLayers);
  for (const auto& b : r.backgrounds) WriteLayer(s, b);
  WriteBoolean(s, r.viewsEnabled);
  WriteInteger(s, kRoomViews);
  for (const auto& v : r.views) WriteView(s, v);
  // The count precedes the records, which are written in room list order.
  WriteInteger(s, static_cast<int32_t>(r.instances.size()));
  for (const auto& in : r.instances) SaveGame_WriteInstance(s, *in);
  WriteInteger(s, static_cast<int32_t>(r.tiles.size()));
  for (const auto& t : r.tiles) WriteTile(s, t);
}

void SaveGame_ReadRoomState(CStream& s, CRoomState& r) {
  if (ReadInteger(s) != kRoomStateVersion) Corrupt();
  r.caption = ReadString(s);
  r.width = ReadInteger(s);
  r.height = ReadInteger(s);
  r.gridY = ReadInteger(s);
  r.gridX = ReadInteger(s);
  r.speed = ReadInteger(s);
  r.persistent = ReadBoolean(s);
  r.backgroundColor = ReadInteger(s);
  r.showBackgroundColor = ReadBoolean(s);
  r.creationCode = ReadString(s);
  ReadAll(s, r.backgrounds, ReadLayer);
  r.viewsEnabled = ReadBoolean(s);
  ReadAll(s, r.views, ReadView);
  // ReadCount is given 296 bytes as the least size of one instance. A count too large for the
  // bytes left throws before reserve allocates anything.
  int32_t n = ReadCount(s, kInstanceBytes);
  r.instances.clear();
  r.instances.reserve(n);
  for (int32_t i = 0; i < n; ++i) {
    auto in = std::make_unique<CInstance>();
    SaveGame_ReadInstance(s, *in);
    r.instances.push_back(std::move(in));
  }
  n = ReadCount(s, kTileBytes);
  // The tiles are sized from the count ReadCount has checked and then filled in place.
  r.tiles.assign(n, TRoomTile());
  for (auto& t : r.tiles) ReadTile(s, t);
  // The cached tile position referred to the old list, so it is dropped.
  r.lastFoundTile = -1;
}

void SaveGame_Write(CStream& s, int32_t gameId, const TSavedValues& v, const CVariableList& globals,
                    const std::vector<const CRoomState*>& rooms) {
  // The layout is: version, game id, six integers and health, the globals, then for each room
  // index a presence flag followed by that room's state when the flag is set.
  WriteInteger(s, kSaveGameVersion);
  WriteInteger(s, gameId);
  for (int32_t x : {v.room, v.transitionKind, v.transitionTime, v.transitionSteps, v.score, v.lives})
    WriteInteger(s, x);
  WriteReal(s, v.health);
  globals.WriteTo(s);
  for (const CRoomState* room : rooms) {
    // A room with no state is stored as a false flag and nothing more.
    WriteBoolean(s, room != nullptr);
    if (room) SaveGame_WriteRoomState(s, *room);
  }
}

TSaveReadResult SaveGame_Read(CStream& s, int32_t gameId, int32_t roomCount, TSavedGame& out) {
  try {
    // Version and game id are compared before anything is stored in out. Neither mismatch throws.
    if (ReadInteger(s) != kSaveGameVersion) return TSaveReadResult::kOtherVersion;
    if (ReadInteger(s) != gameId) return TSaveReadResult::kOtherGame;
    TSavedValues& v = out.values;
    for (int32_t* x : {&v.room, &v.transitionKind, &v.transitionTime, &v.transitionSteps, &v.score, &v.lives})
      *x = ReadInteger(s);
    v.health = ReadReal(s);
    ReadVariables(s, out.globals);
    out.rooms.clear();
    // A negative room count gives an empty list, and the loop below reads no rooms.
    out.rooms.resize(roomCount > 0 ? roomCount : 0);
    for (int32_t i = 0; i < roomCount; ++i) {
      if (!ReadBoolean(s)) continue;
      auto room = std::make_unique<CRoomState>();
      // The file does not store the index, so it comes from the position in the file.
      room->index = i;
      SaveGame_ReadRoomState(s, *room);
      out.rooms[i] = std::move(room);
    }
    // Without a state for the stored room there would be no current room.
    if (v.room < 0 || v.room >= roomCount || !out.rooms[v.room]) return TSaveReadResult::kCorrupt;
    // Whatever follows the last room was not written by a save.
    if (s.Remaining() != 0) return TSaveReadResult::kCorrupt;
  } catch (const EStreamReadError&) {
    // out may be partly filled at this point; the caller discards it.
    return TSaveReadResult::kCorrupt;
  }
  return TSaveReadResult::kOk;
}

// ---- the commands ----

namespace {

// Every save and load failure is reported as not fatal.
void Report(const std::string& message) { Error_ReportWithContext(message, false); }

TSavedValues CurrentValues() {
  TSavedValues v;
  v.room = Room_CurrentIndex();
  v.transitionKind = GameValues.transitionKind;
  v.transitionTime = GameValues.transitionTime;
  v.transitionSteps = GameValues.transitionSteps;
  v.score = GameValues.score;
  v.lives = GameValues.lives;
  v.health = GameValues.health;
  return v;
}

}  // namespace

// For example, game id 42 gives "_save42.sav".
std::string Game_SaveFileName() { return "_save" + std::to_string(Game.gameId) + ".sav"; }

void Game_Save(const std::string& fileName) {
  // The secure mode check comes before any state is collected or anything is written.
  if (SecureMode_Refuses(fileName)) {
    Report("In secure mode you cannot save game to file " + fileName);
    return;
  }
  // There is one entry per room index; rooms without a state are written as absent.
  std::vector<const CRoomState*> rooms(Rooms.Count());
  for (int32_t i = 0; i < Rooms.Count(); ++i) rooms[i] = Room_GetState(i);
  CStream s;
  SaveGame_Write(s, Game.gameId, CurrentValues(), GlobalVariables, rooms);
  if (!File_WriteReplacing(File_NativePath(fileName), s.Bytes()))
    Report("Failed to save game to file " + fileName);
}

void Game_Load(const std::string& fileName) {
  std::string path = File_NativePath(fileName);
  // A missing file is not reported; an existing file that cannot be read is.
  if (File_Info(path).kind == TFileKind::None) return;
  CStream s;
  if (!s.LoadFromFile(path)) {
    Report("Failed to load game from file " + fileName);
    return;
  }
  Game_LoadFrom(s, fileName);
}

void Game_LoadFrom(CStream& s, const std::string& fileName) {
  // Everything is read into new storage first: only a file that reads to
  // the end without a fault replaces the running game.
  TSavedGame saved;
  // The file is read against this game's id and room count. A file saved with more rooms stops
  // after roomCount rooms with bytes left over, which makes it kCorrupt.
  switch (SaveGame_Read(s, Game.gameId, Rooms.Count(), saved)) {
    case TSaveReadResult::kOk:
      break;
    case TSaveReadResult::kOtherVersion:
      Report("Cannot load game saved with other version.");
      return;
    case TSaveReadResult::kOtherGame:
      Report("This is a save file for a different game!");
      return;
    case TSaveReadResult::kCorrupt:
      Report("Failed to load game from file " + fileName);
      return;
  }
  // The file's buffer is released before the room lists are rebuilt.
  s.Clear();
  // SaveGame_ReadRoomState leaves the per-object lists to the caller, so they are built here. This
  // happens before any room becomes current.
  for (auto& room : saved.rooms)
    if (room) room->RebuildLists();

  // Nothing below can fail: the new state only changes hands.
  const TSavedValues& v = saved.values;
  GameValues.transitionKind = v.transitionKind;
  GameValues.transitionTime = v.transitionTime;
  GameValues.transitionSteps = v.transitionSteps;
  GameValues.score = v.score;
  GameValues.lives = v.lives;
  GameValues.health = v.health;
  GlobalVariables.CopyFrom(saved.globals);
  // Every old state is freed first, so a room stored as absent ends up with no state.
  Room_FreeAllStates();
  for (int32_t i = 0; i < static_cast<int32_t>(saved.rooms.size()); ++i) {
    if (saved.rooms[i]) Room_SetState(i, std::move(saved.rooms[i]));
  }
  // SaveGame_Read has already checked that this room has a saved state.
  Room_MakeCurrent(v.room);
  Room_SetScreenSize();
}
