// Saving and loading through the commands: what a load puts back, that a
// failed load changes nothing, that a failed save never destroys the old
// file, secure mode, and the script functions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "Files/Code/Code_Function.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Game.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Values/Variable_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Room_Main.h"
#include "Function_Fixture.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

using function_test::Call;

// The id every save in these tests is stamped with; the read side compares it, so the "another
// game" case below writes kGameId + 1 at offset 4. TheKeysUseTheGameIdInTheFileName expects it in
// the default file name.
constexpr int32_t kGameId = 4242;
// Variable ids used as keys of the CVariableList calls below, which take an id, an element index
// and a value.
constexpr int32_t kVarHp = 100001;
constexpr int32_t kVarName = 100002;

// Whole file as bytes, for byte-for-byte comparison with Snapshot().
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Truncates any existing file, so each broken case starts from exactly the edited bytes.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names only, as a set, so the checks ignore listing order; used to prove that a save leaves no
// second file in the folder.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// An instance carrying one local (kVarHp at index 0), so instance locals are part of what a save
// must carry.
std::unique_ptr<CInstance> MakeInstance(int32_t id, int32_t object, double x, double hp) {
  auto in = std::make_unique<CInstance>();
  in->id = id;
  in->objectIndex = object;
  in->x = x;
  in->variables.Set(kVarHp, 0, RValue(hp));
  return in;
}

// A game of three rooms and two objects, played to a point where room 0
// (persistent) has been left and room 2 is current.
class SaveCommand : public ::testing::Test {
 protected:
  // Relative save names resolve against the working folder, so it is moved into the scratch folder
  // here and moved back in TearDown. States and variables are reset before they are filled so
  // nothing from an earlier test leaks into the snapshots.
  void SetUp() override {
    previous_ = fs::current_path();
    ASSERT_FALSE(dir_.Path().empty());
    fs::current_path(dir_.Path());
    Options.displayErrors = false;
    Options.writeErrors = false;
    SecureMode = false;
    Game.gameId = kGameId;
    for (int i = 0; i < 2; ++i) {
      Objects.items.push_back(std::make_unique<CObject>());
      Objects.names.push_back("obj" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) {
      Rooms.items.push_back(std::make_unique<CRoom>());
      Rooms.names.push_back("room" + std::to_string(i));
    }
    RoomOrder = {0, 1, 2};
    Room_FreeAllStates();
    Variables_Reset();
    GameValues_Reset();

    // Room 0 gets a persistent state with two instances, room 1 gets none and room 2 becomes
    // current; the load test checks each of these three cases separately.
    auto kept = std::make_unique<CRoomState>();
    kept->persistent = true;
    kept->caption = "kept";
    kept->Add(MakeInstance(100001, 0, 10, 3));
    kept->Add(MakeInstance(100002, 1, 20, 4));
    Room_SetState(0, std::move(kept));

    auto current = std::make_unique<CRoomState>();
    current->caption = "current";
    current->speed = 60;
    current->Add(MakeInstance(100007, 1, 70, 9));
    // An element at index 3 of a local, read back after the load through Instance_Find.
    current->instances[0]->variables.Set(kVarName, 3, RValue("arr"));
    TRoomTile tile;
    tile.id = 10000001;
    current->tiles.push_back(tile);
    Room_SetState(2, std::move(current));
    // Made current only after its state is stored, since Room_MakeCurrent takes a room index.
    Room_MakeCurrent(2);

    // Non-default game values, so a load that skipped one of them would show up as a snapshot
    // difference.
    GameValues.score = 1500;
    GameValues.lives = 3;
    GameValues.health = 62.5;
    GameValues.transitionKind = 5;
    GameValues.transitionTime = 300;
    GameValues.transitionSteps = 20;
    GlobalVariables.Set(kVarName, 0, RValue("player"));
    // A second element of the same global, far from index 0, checked after the load.
    GlobalVariables.Set(kVarName, 32001, RValue(8.0));
  }
  // Undoes the global state SetUp changed, including secure mode that some tests turn on, so later
  // tests start clean.
  void TearDown() override {
    Room_FreeAllStates();
    Variables_Reset();
    GameValues_Reset();
    SecureMode = false;
    fs::current_path(previous_);
  }

  // Everything a save holds, as bytes: equal snapshots mean an equal game.
  static std::vector<uint8_t> Snapshot() {
    // One entry per room index, null where a room has no stored state, in the order the save
    // writes them.
    std::vector<const CRoomState*> rooms;
    for (int32_t i = 0; i < Rooms.Count(); ++i) rooms.push_back(Room_GetState(i));
    TSavedValues v;
    v.room = Room_CurrentIndex();
    v.transitionKind = GameValues.transitionKind;
    v.transitionTime = GameValues.transitionTime;
    v.transitionSteps = GameValues.transitionSteps;
    v.score = GameValues.score;
    v.lives = GameValues.lives;
    v.health = GameValues.health;
    // Writes to an in-memory stream with the same writer the save uses, so
    // LoadPutsBackWhatWasSaved can compare the file with it directly.
    CStream s;
    SaveGame_Write(s, Game.gameId, v, GlobalVariables, rooms);
    return s.Bytes();
  }

  // Plays on after a save: every part of the state changes.
  static void ChangeEverything() {
    // Clearing the globals and then setting kVarHp means a load that merged instead of replacing
    // would leave kVarHp behind.
    GameValues.score = 0;
    GameValues.lives = -1;
    GameValues.health = 100;
    GameValues.transitionKind = 0;
    GlobalVariables.Clear();
    GlobalVariables.Set(kVarHp, 0, RValue(1.0));
    // Rooms 0 and 2 lose their states and room 1 gains one, the opposite of the saved layout.
    Room_FreeAllStates();
    auto other = std::make_unique<CRoomState>();
    other->Add(MakeInstance(100050, 0, 5, 0));
    Room_SetState(1, std::move(other));
    Room_MakeCurrent(1);
  }

  // Collects the errors the commands report; tests read and clear it.
  TMessageCapture capture_;
  TScratchDir dir_;
  fs::path previous_;
};

TEST_F(SaveCommand, LoadPutsBackWhatWasSaved) {
  std::vector<uint8_t> before = Snapshot();
  Game_Save("slot.sav");
  ASSERT_TRUE(capture_.Errors().empty()) << capture_.Errors()[0];
  EXPECT_EQ(ReadAll("slot.sav"), before) << "the file is the snapshot, byte for byte";

  ChangeEverything();
  Instance_SetLastId(100500);
  // Guards the test: if the changes did not alter the snapshot, the equality after the load would
  // prove nothing.
  ASSERT_NE(Snapshot(), before);
  Game_Load("slot.sav");
  EXPECT_TRUE(capture_.Errors().empty());
  EXPECT_EQ(Snapshot(), before);

  EXPECT_EQ(Room_CurrentIndex(), 2);
  ASSERT_NE(Room_Current(), nullptr);
  EXPECT_EQ(Room_Current(), Room_GetState(2));
  EXPECT_EQ(Room_Current()->caption, "current");
  EXPECT_EQ(Room_GetState(1), nullptr) << "a room without a stored state has none after the load";
  ASSERT_NE(Room_GetState(0), nullptr);
  EXPECT_EQ(Room_GetState(0)->instances.size(), 2u);
  // The lists are rebuilt: lookups by id and by object see the loaded instances.
  CInstance* loaded = Instance_Find(100007);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->x, 70);
  RValue v;
  ASSERT_TRUE(loaded->variables.Get(kVarName, 3, v));
  EXPECT_EQ(v.str, "arr");
  // Object 1 has one instance in room 2 (id 100007), so a per-object list that was not rebuilt
  // would be null or the wrong size here.
  ASSERT_NE(Room_Current()->Exact(1), nullptr);
  EXPECT_EQ(Room_Current()->Exact(1)->size(), 1u);
  ASSERT_NE(Room_GetState(0)->Find(100002), nullptr);
  // Ids go on from the running game's counter, not from the file.
  EXPECT_EQ(Instance_LastId(), 100500);
  // The element at 32001 is also restored, not just index 0.
  ASSERT_TRUE(GlobalVariables.Get(kVarName, 32001, v));
  EXPECT_EQ(v.real, 8.0);
  RValue gone;
  EXPECT_FALSE(GlobalVariables.Get(kVarHp, 0, gone)) << "the global list is replaced, not merged";
}

// One way to break a good save, and the single error the load must then report.
struct TBrokenFile {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> edit;  // applied to a good save
  const char* message;                              // "" when nothing is to be reported
};

// Where the layer count of the first stored room state is, read with the
// stream primitives the file is written with.
size_t FirstLayerCountAt(const std::vector<uint8_t>& bytes) {
  // Header: eight integers, then the health real; the globals block is skipped by reading it into
  // a throwaway list.
  CStream s(bytes);
  for (int i = 0; i < 8; ++i) ReadInteger(s);  // version, game id, room, five game values
  ReadReal(s);                                 // health
  CVariableList globals;
  globals.ReadFrom(s);
  // Skips the per-room "has state" flags until the first true one; in SetUp room 0 has a state, so
  // this stops after one flag.
  while (!ReadBoolean(s)) {
  }
  ReadInteger(s);  // the room state's version
  ReadString(s);   // caption
  // Width, height, the two grid values and speed, then persistent, background colour, show-colour
  // flag and creation code.
  for (int i = 0; i < 5; ++i) ReadInteger(s);
  ReadBoolean(s);
  ReadInteger(s);
  ReadBoolean(s);
  ReadString(s);  // creation code
  return s.Position();
}

TEST_F(SaveCommand, AFailedLoadLeavesTheGameExactlyAsItWas) {
  Game_Save("good.sav");
  std::vector<uint8_t> good = ReadAll("good.sav");
  ASSERT_GT(good.size(), 100u);
  const size_t layers = FirstLayerCountAt(good);
  // The save writes eight background layers, so the count read at this offset must be 8.
  ASSERT_EQ(good[layers], 8) << "the layer count is where it was looked for";
  // Each layer is two flags, a background index, two position reals, two tiling flags and three
  // reals: 4*2+4+8*2+4*2+8*3 = 60 bytes. So the view count sits after the layer count (4), 8*60 =
  // 480 bytes of layers and the views-enabled flag (4).
  const size_t views = layers + 4 + 8 * (4 * 2 + 4 + 8 * 2 + 4 * 2 + 8 * 3) + 4;
  ASSERT_EQ(good[views], 8) << "the view count is where it was looked for";
  ChangeEverything();
  // Writes a 32-bit integer low byte first, the order the save file uses.
  auto put = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(static_cast<uint32_t>(v) >> (8 * i));
  };
  // Offset 8 is the current room (room 1 has no stored state in SetUp), offset 44 the global count
  // just after the 40-byte header and the globals version, offset 0 the version and offset 4 the
  // game id.
  const std::vector<TBrokenFile> cases = {
      {"truncated", [](auto& b) { b.resize(b.size() / 2); }, "Failed to load game from file broken.sav"},
      {"one byte short", [](auto& b) { b.pop_back(); }, "Failed to load game from file broken.sav"},
      {"empty", [](auto& b) { b.clear(); }, "Failed to load game from file broken.sav"},
      {"stored room has no state", [&](auto& b) { put(b, 8, 1); },
       "Failed to load game from file broken.sav"},
      {"huge global count", [&](auto& b) { put(b, 44, 0x40000000); },
       "Failed to load game from file broken.sav"},
      {"no layers", [&](auto& b) { put(b, layers, 0); }, "Failed to load game from file broken.sav"},
      {"nine layers", [&](auto& b) { put(b, layers, 9); }, "Failed to load game from file broken.sav"},
      {"no views", [&](auto& b) { put(b, views, 0); }, "Failed to load game from file broken.sav"},
      {"a byte too many", [](auto& b) { b.push_back(0); }, "Failed to load game from file broken.sav"},
      {"another game", [&](auto& b) { put(b, 4, kGameId + 1); }, "This is a save file for a different game!"},
      {"another version", [&](auto& b) { put(b, 0, 410); }, "Cannot load game saved with other version."},
  };
  // Each case starts from the good bytes. The snapshot and the current-state pointer are taken
  // just before the load, so the test also catches a load that swaps in an equal but new state
  // object.
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.edit(bytes);
    WriteAll("broken.sav", bytes);
    std::vector<uint8_t> before = Snapshot();
    CRoomState* current = Room_Current();
    // Cleared per case so exactly one reported error can be required.
    capture_.Clear();
    Game_Load("broken.sav");
    ASSERT_EQ(capture_.Errors().size(), 1u) << c.name;
    EXPECT_EQ(capture_.Errors()[0], c.message) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
    EXPECT_EQ(Room_Current(), current) << c.name << ": the current room state was swapped";
  }
}

// Neither file exists, since nothing was saved under the default name either; a missing file is
// not reported as an error.
TEST_F(SaveCommand, LoadingAMissingFileDoesNothing) {
  std::vector<uint8_t> before = Snapshot();
  Game_Load("nothing.sav");
  Game_Load(Game_SaveFileName());
  EXPECT_TRUE(capture_.Errors().empty());
  EXPECT_EQ(Snapshot(), before);
}

// A folder with a save's name exists but cannot be read as a file, which is reported unlike a
// missing file.
TEST_F(SaveCommand, LoadingSomethingUnreadableIsReported) {
  fs::create_directory("folder.sav");
  std::vector<uint8_t> before = Snapshot();
  Game_Load("folder.sav");
  ASSERT_EQ(capture_.Errors().size(), 1u);
  EXPECT_EQ(capture_.Errors()[0], "Failed to load game from file folder.sav");
  EXPECT_EQ(Snapshot(), before);
}

// 4242 is kGameId set in SetUp.
TEST_F(SaveCommand, TheKeysUseTheGameIdInTheFileName) {
  EXPECT_EQ(Game_SaveFileName(), "_save4242.sav");
  Game_Save(Game_SaveFileName());
  EXPECT_TRUE(fs::exists("_save4242.sav"));
}

// A three-byte old file is replaced by the full save; the listing proves no temporary file stays
// beside it.
TEST_F(SaveCommand, SavingReplacesAnOldSaveAndLeavesNothingElse) {
  WriteAll("slot.sav", {'o', 'l', 'd'});
  Game_Save("slot.sav");
  EXPECT_TRUE(capture_.Errors().empty());
  EXPECT_EQ(ReadAll("slot.sav"), Snapshot());
  EXPECT_EQ(Listing("."), std::set<std::string>{"slot.sav"});
}

// Two kinds of failure: a non-empty folder in the target's place, and a parent folder that does
// not exist. Each gives one error and leaves the existing files as they were.
TEST_F(SaveCommand, AFailedSaveKeepsWhatWasThere) {
  // A target that cannot be replaced: a folder with a file in it.
  fs::create_directory("blocked.sav");
  WriteAll("blocked.sav/keep", {'k'});
  WriteAll("other.sav", {'o', 'l', 'd'});
  Game_Save("blocked.sav");
  Game_Save("nofolder/slot.sav");
  ASSERT_EQ(capture_.Errors().size(), 2u);
  EXPECT_EQ(capture_.Errors()[0], "Failed to save game to file blocked.sav");
  EXPECT_EQ(capture_.Errors()[1], "Failed to save game to file nofolder/slot.sav");
  EXPECT_EQ(ReadAll("blocked.sav/keep"), std::vector<uint8_t>{'k'});
  EXPECT_EQ(ReadAll("other.sav"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(Listing("."), (std::set<std::string>{"blocked.sav", "other.sav"}))
      << "no half-written file is left";
}

// Secure mode refuses names with either slash or backslash and lets a bare name through.
TEST_F(SaveCommand, SecureModeKeepsSavesInTheGameFolder) {
  SecureMode = true;
  fs::create_directory("sub");
  struct {
    const char* name;
    bool refused;
  } cases[] = {{"sub/a.sav", true}, {"sub\\b.sav", true}, {"c.sav", false}};
  for (const auto& c : cases) {
    capture_.Clear();
    Game_Save(c.name);
    if (c.refused) {
      ASSERT_EQ(capture_.Errors().size(), 1u) << c.name;
      EXPECT_EQ(capture_.Errors()[0], std::string("In secure mode you cannot save game to file ") + c.name);
    } else {
      EXPECT_TRUE(capture_.Errors().empty()) << c.name;
    }
  }
  // Neither refused save wrote anything into the sub folder.
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_TRUE(fs::exists("c.sav"));
  // Loading is reading, which secure mode never restricts.
  SecureMode = false;
  Game_Save("sub/d.sav");
  ChangeEverything();
  SecureMode = true;
  capture_.Clear();
  Game_Load("sub/d.sav");
  EXPECT_TRUE(capture_.Errors().empty());
  EXPECT_EQ(Room_CurrentIndex(), 2);
}

// The save functions write at once; the load functions only record a request and a file name,
// which Game_ServeRequest later carries out.
TEST_F(SaveCommand, ScriptFunctionsSaveAtOnceAndLoadBetweenFrames) {
  Functions_RegisterAll();
  for (const char* save : {"game_save", "action_save_game"}) {
    std::string file = std::string(save) + ".sav";
    Call(save, {RValue(file)});
    EXPECT_EQ(ReadAll(file), Snapshot()) << save;
  }
  std::vector<uint8_t> saved = Snapshot();
  ChangeEverything();
  std::vector<uint8_t> changed = Snapshot();
  for (const char* load : {"game_load", "action_load_game"}) {
    // Reset before each call so each load function is shown to set the request on its own.
    Game.request = kRequestNone;
    Call(load, {RValue("game_save.sav")});
    EXPECT_EQ(Game.request, kRequestLoad) << load;
    EXPECT_EQ(Game.loadFileName, "game_save.sav") << load;
    EXPECT_EQ(Snapshot(), changed) << load << " must not load before the frame ends";
  }
  // The main loop serves the request between frames.
  EXPECT_TRUE(Game_ServeRequest());
  EXPECT_EQ(Game.request, kRequestNone);
  EXPECT_EQ(Snapshot(), saved);
  EXPECT_TRUE(capture_.Errors().empty());
}

}  // namespace
