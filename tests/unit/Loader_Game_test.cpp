// Loading the whole test game: every field of every record arrives, and
// writing the loaded tables gives the same file again.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Code/Script_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Form.h"
#include "Runner_Reset.h"
#include "TestGame.h"

namespace {
// A missing stream gives an empty vector, so an absent image compares equal to an empty
// expectation.
std::vector<uint8_t> Bytes(const std::unique_ptr<CStream>& s) {
  return s ? s->Bytes() : std::vector<uint8_t>();
}

// Each test writes the test game to a scratch file and resets resources, options and game state
// before loading it. A load that reports any message or error fails the setup. original_ keeps the
// bytes for the round-trip check.
class LoaderGame : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = TestGame_Bytes();
    path_ = dir_ / "game.dat";
    ASSERT_TRUE(TestGame_WriteFile(path_, original_));
    capture_.Clear();
    Runtime_ClearResources();
    Options_Reset();
    Game_Reset();
    ASSERT_TRUE(Runner_LoadGame(path_));
    EXPECT_TRUE(capture_.Messages().empty());
    EXPECT_TRUE(capture_.Errors().empty());
  }

  TScratchDir dir_;
  // Collects every message and error shown during the load.
  TMessageCapture capture_;
  std::vector<uint8_t> original_;
  std::string path_;
};
}  // namespace

TEST_F(LoaderGame, WritingTheLoadedGameGivesTheSameFile) {
  // The writer covers every field, and deflate is deterministic: equal files
  // mean every field and every payload byte came back.
  CStream again;
  Tool_WriteGameFile(again, Tool_LoadedHeader(kTestGameSeed));
  ASSERT_EQ(again.Size(), original_.size());
  EXPECT_TRUE(again.Bytes() == original_);
}

TEST_F(LoaderGame, HeaderAndSettings) {
  EXPECT_FALSE(Game.debugMode);
  EXPECT_EQ(Game.gameId, 424242);
  // The sixteen multiplayer id bytes are 0xA0 through 0xAF.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Game.multiplayerId[i], 0xA0 + i);
  const TOptions& o = Options;
  EXPECT_TRUE(o.fullScreen);
  EXPECT_FALSE(o.showCursor);
  EXPECT_EQ(o.scaleWindow, 150);
  EXPECT_EQ(o.scaleFull, 0);
  EXPECT_EQ(o.colorDepth, 5);
  EXPECT_EQ(o.resolution, 2);
  EXPECT_EQ(o.frequency, 3);
  EXPECT_TRUE(o.freezeWhenInactive);
  // progressBar holds the number stored in the file; the test only checks that value, not its
  // meaning.
  EXPECT_EQ(o.progressBar, 2);
  EXPECT_EQ(Bytes(o.backImage), TestGame_Bitmap(20, 4, 11));
  EXPECT_EQ(Bytes(o.frontImage), TestGame_Bitmap(20, 4, 12));
  EXPECT_EQ(Bytes(o.loadingImage), TestGame_Bitmap(33, 9, 13));
  ASSERT_TRUE(o.icon);
  EXPECT_EQ(o.icon->Size(), 14u);
  EXPECT_FALSE(o.displayErrors);
  EXPECT_TRUE(o.writeErrors);
  EXPECT_TRUE(o.abortOnError);
  EXPECT_TRUE(o.treatUninitializedAs0);
  EXPECT_EQ(o.author, "The Author");
  EXPECT_EQ(o.versionNumber, 321);
  EXPECT_EQ(o.lastChanged, 45000.5);
  EXPECT_EQ(o.information, "About this game");
}

// A deleted resource keeps its slot. Count includes slot 1, its name reads "<undefined>", and Find
// still returns the index of a later sound.
TEST_F(LoaderGame, DeletedResourcesKeepTheirNumbers) {
  ASSERT_EQ(Sounds.Count(), 4);
  EXPECT_FALSE(Sounds.Exists(1));
  EXPECT_EQ(Sounds.Name(1), "<undefined>");
  EXPECT_EQ(Sounds.Name(3), "snd_music");
  EXPECT_EQ(Sounds.Find("snd_music"), 3);
  EXPECT_EQ(Bytes(Sounds.Get(0)->data), TestGame_Wave(300, 1));
  // A sound that exists can still have no data, and then its buffer count is 0.
  EXPECT_EQ(Sounds.Get(2)->data, nullptr);
  EXPECT_EQ(Sounds.Get(2)->buffers, 0);
}

TEST_F(LoaderGame, ResourcesArrive) {
  const CSprite* spr = Sprites.Get(0);
  ASSERT_NE(spr, nullptr);
  ASSERT_EQ(spr->Count(), 3);
  EXPECT_EQ(Bytes(spr->images[2]), TestGame_Bitmap(7, 5, 23));
  // Origins are signed; a negative yOrigin loads as it was written.
  EXPECT_EQ(spr->yOrigin, -2);
  EXPECT_EQ(Sprites.Get(1)->Count(), 0);
  EXPECT_EQ(Bytes(Backgrounds.Get(0)->image), TestGame_Bitmap(16, 8, 31));
  EXPECT_FALSE(Backgrounds.Get(1)->hasImage);
  EXPECT_EQ(Paths.Get(0)->points.size(), 3u);
  EXPECT_EQ(Paths.Get(0)->points[1].y, 40.25);
  EXPECT_TRUE(Paths.Get(1)->points.empty());
  EXPECT_EQ(Scripts.Get(1)->text, "global.counter += 1;\r\nreturn global.counter;");
  EXPECT_EQ(Scripts.Find("scr_count"), 1);
  EXPECT_EQ(DataFiles.Get(0)->data->Size(), 18u);
  EXPECT_EQ(DataFiles.Get(1)->data, nullptr);
  ASSERT_EQ(TimeLines.Get(0)->moments.size(), 2u);
  EXPECT_EQ(TimeLines.Get(0)->moments[0].step, 30);
  EXPECT_EQ(TimeLines.Get(0)->moments[1].event.actions.size(), 2u);
  const CObject* obj = Objects.Get(0);
  ASSERT_NE(obj, nullptr);
  // GetEvent returns null where the object has no handler for that type and sub.
  EXPECT_NE(obj->GetEvent(9, 32), nullptr);
  EXPECT_NE(obj->GetEvent(10, 32), nullptr);
  EXPECT_NE(obj->GetEvent(2, 5), nullptr);
  EXPECT_EQ(obj->GetEvent(2, 3), nullptr);
  const CAction& fn = obj->GetEvent(2, 5)->actions[0];
  EXPECT_EQ(fn.functionName, "action_move");
  // The action's function name is resolved to a function index during the load.
  EXPECT_GE(fn.functionIndex, 0);
  EXPECT_TRUE(fn.notFlag);
  const CRoom* room = Rooms.Get(0);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->instances.size(), 2u);
  EXPECT_EQ(room->instances[0].code, "speed = 2;");
  EXPECT_EQ(room->views[5].width, 325);
  // The id counters come from the file, not from counting the loaded instances or tiles.
  EXPECT_EQ(LastInstanceId, 100002);
  EXPECT_EQ(LastTileId, 10000001);
  EXPECT_EQ(GameInfo.richText, "{\\rtf1\\ansi A test game\\par}");
  EXPECT_EQ(LibraryInitCode, std::vector<std::string>({"global.__lib_a = 1;", "global.__lib_b = 2;"}));
  // The room order follows the file, not the room numbers: room 1 comes first.
  EXPECT_EQ(RoomOrder, std::vector<int32_t>({1, 0}));
}

TEST_F(LoaderGame, LoadingAgainReplacesEverything) {
  // A stale ninth sound is planted before loading again, to show that the load replaces the whole
  // table instead of merging into it.
  Sounds.Resize(9);
  Sounds.names[8] = "stale";
  Sounds.items[8] = std::make_unique<CSound>();
  ASSERT_TRUE(Runner_LoadGame(path_));
  EXPECT_EQ(Sounds.Count(), 4);
  EXPECT_EQ(Sounds.Find("stale"), -1);
}
