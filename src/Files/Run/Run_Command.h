// Saved games: writing a snapshot of the running game to a file and putting
// one back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Support/Support_Stream.h"
#include "../Values/Variable_Class.h"
#include "../World/Room_State.h"

constexpr int32_t kSaveGameVersion = 420;
constexpr int32_t kRoomStateVersion = 420;

// The game-wide values a saved game carries besides the globals and rooms.
struct TSavedValues {
  int32_t room = 0;
  int32_t transitionKind = 0;
  int32_t transitionTime = 0;
  int32_t transitionSteps = 0;
  int32_t score = 0;
  int32_t lives = 0;
  double health = 0;
};

// A whole saved game read into storage of its own: a broken file must be
// found out before anything of the running game is touched.
struct TSavedGame {
  TSavedValues values;
  CVariableList globals;
  // One entry per room index; null where the room had no live state.
  std::vector<std::unique_ptr<CRoomState>> rooms;
};

enum class TSaveReadResult {
  kOk,
  kOtherVersion,  // the first number is not ours
  kOtherGame,     // saved by a game with another id
  kCorrupt,       // truncated, inconsistent or hostile
};

// ---- the records, as they are laid out in the file ----

void SaveGame_WriteInstance(CStream& s, const CInstance& instance);
// Fills an instance created empty; throws EStreamReadError at the end of
// the data.
void SaveGame_ReadInstance(CStream& s, CInstance& instance);
void SaveGame_WriteRoomState(CStream& s, const CRoomState& room);
// Reads into a new room state; throws EStreamReadError when the record is
// broken (wrong version, counts larger than the bytes left). The per-object
// lists are left to the caller.
void SaveGame_ReadRoomState(CStream& s, CRoomState& room);

// The whole file. rooms holds one entry per room index, null where the
// room has no live state.
void SaveGame_Write(CStream& s, int32_t gameId, const TSavedValues& values, const CVariableList& globals,
                    const std::vector<const CRoomState*>& rooms);
// Reads a whole file into out. Every count is bounded by the bytes left,
// and the stored room must have a stored state.
TSaveReadResult SaveGame_Read(CStream& s, int32_t gameId, int32_t roomCount, TSavedGame& out);

// ---- the commands ----

// The file the F5 and F6 keys use: "_save" + game id + ".sav".
std::string Game_SaveFileName();
// Writes the running game to the file at once. The file is written beside
// the target under another name and then renamed over it, so that a failure
// half-way never destroys an earlier save. Reports every failure
// (non-fatal); never changes the running game.
void Game_Save(const std::string& fileName);
// Replaces the running game by the one in the file at once. A missing file
// does nothing; any failure is reported (non-fatal) and leaves the running
// game exactly as it was.
void Game_Load(const std::string& fileName);
// The same for a saved game already read from the file of that name.
void Game_LoadFrom(CStream& s, const std::string& fileName);
