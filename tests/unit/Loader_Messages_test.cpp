// Every message of the game-file loader, from a valid test game with one
// thing broken per case, and the variations the loader must accept.
#include <gtest/gtest.h>

#include <functional>

#include "Files/Platform/Platform_Window.h"
#include "Files/Support/Support_Stream.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Room_Main.h"
#include "Runner_Form.h"
#include "TestGame.h"

namespace {
using TEdit = std::function<void(std::vector<uint8_t>&, const TTestGameLayout&)>;

// Builds the test game, lets edit change its unscrambled bytes, and saves it.
std::string SaveEdited(const TScratchDir& dir, const TEdit& edit, int32_t seed = kTestGameSeed) {
  // Each call regenerates the game from the seed, so no edit leaks from one case into the next
  // even though the cases run in one loop.
  std::vector<uint8_t> file = TestGame_Bytes(seed);
  TTestGameLayout layout = TestGame_Layout();
  // TestGame_Layout takes no seed, so its offsets must fit the file for any seed; if writer and
  // layout drift apart, every offset-based edit hits the wrong field, and that shows here first.
  EXPECT_EQ(layout.end, file.size()) << "the layout must describe the file the writer makes";
  // The edit runs inside TestGame_Edit, which gets the seed; the lambda only adds the layout, so
  // each edit finds its field by name instead of by a fixed offset.
  TestGame_Edit(file, seed, [&](std::vector<uint8_t>& b) { edit(b, layout); });
  std::string path = dir / "game.dat";
  EXPECT_TRUE(TestGame_WriteFile(path, file));
  return path;
}

// Builds an edit that overwrites the integer at one header offset chosen by member pointer;
// SetInt(&TTestGameLayout::version, 499) writes 499 where the game version sits.
TEdit SetInt(size_t TTestGameLayout::*field, int32_t v) {
  return [=](std::vector<uint8_t>& b, const TTestGameLayout& l) { TestGame_PutInt(b, l.*field, v); };
}
// A section starts with its version. plus = 4 moves to the next integer, which the cases treat as
// the section's count, as in the negative sound and library counts.
TEdit SetSection(TTestSection sec, int32_t v, size_t plus = 0) {
  return [=](std::vector<uint8_t>& b, const TTestGameLayout& l) {
    TestGame_PutInt(b, l.sections[sec] + plus, v);
  };
}
// Targets the first record of a section, so the section header still passes and only the record's
// own version check can refuse it.
TEdit SetRecord(TTestSection sec, int32_t v) {
  return
      [=](std::vector<uint8_t>& b, const TTestGameLayout& l) { TestGame_PutInt(b, l.firstRecord[sec], v); };
}
// Truncates the file to a length computed from the layout. Every use here shortens it.
TEdit CutAt(std::function<size_t(const TTestGameLayout&)> at) {
  return [=](std::vector<uint8_t>& b, const TTestGameLayout& l) { b.resize(at(l)); };
}

// One broken file per case. The name labels the trace, and exactly one message is expected.
struct TFailCase {
  const char* name;
  TEdit edit;
  const char* message;
};

// Shared by four cases: versions just outside 400 to 500 and counts of 0 and -1 all end in the
// same room-order message.
const char* const kRoomOrderMessage = "Error loading room order. Game has no rooms?";

// The cases follow the file's order, from the prefix to the room order, and each expects the
// message of the first check that refuses. A cut to kGameDataOffset - 1 bytes gives a message,
// while a cut at exactly kGameDataOffset is a read error in ReadErrorCases. The magic sits at
// kGameDataOffset and the seed four bytes later, so 'wrong seed' writes 77 there and is reported
// like a bad second magic.
std::vector<TFailCase> FailCases() {
  return {
      {"one byte short", CutAt([](auto&) { return kGameDataOffset - 1; }), "Not a valid tessaly file."},
      {"empty file", CutAt([](auto&) { return size_t(0); }), "Not a valid tessaly file."},
      {"first magic",
       [](std::vector<uint8_t>& b, const TTestGameLayout&) { TestGame_PutInt(b, kGameDataOffset, 1230501); },
       "Not a valid tessaly 5 game."},
      {"second magic", SetInt(&TTestGameLayout::magic2, 1234320), "Not a valid tessaly game."},
      {"wrong seed",
       [](std::vector<uint8_t>& b, const TTestGameLayout&) { TestGame_PutInt(b, kGameDataOffset + 4, 77); },
       "Not a valid tessaly game."},
      {"game version 499", SetInt(&TTestGameLayout::version, 499), "Wrong version number."},
      {"game version 501", SetInt(&TTestGameLayout::version, 501), "Wrong version number."},
      {"settings version", SetInt(&TTestGameLayout::options, 400), "Error loading options."},
      {"sounds version", SetSection(kSecSounds, 440), "Error loading sounds."},
      {"sprites version", SetSection(kSecSprites, 401), "Error loading sprites."},
      {"backgrounds version", SetSection(kSecBackgrounds, 420), "Error loading backgrounds."},
      {"paths version", SetSection(kSecPaths, 400), "Error loading paths."},
      {"scripts version", SetSection(kSecScripts, 500), "Error loading scripts."},
      {"data files version", SetSection(kSecDataFiles, 400), "Error loading data files."},
      {"time lines version", SetSection(kSecTimeLines, 400), "Error loading time lines."},
      {"objects version", SetSection(kSecObjects, 430), "Error loading objects."},
      {"rooms version", SetSection(kSecRooms, 500), "Error loading rooms."},
      {"sounds negative count", SetSection(kSecSounds, -1, 4), "Error loading sounds."},
      {"sound record", SetRecord(kSecSounds, 400), "Error loading sounds."},
      {"sprite record", SetRecord(kSecSprites, 430), "Error loading sprites."},
      {"background record", SetRecord(kSecBackgrounds, 401), "Error loading backgrounds."},
      {"path record", SetRecord(kSecPaths, 400), "Error loading paths."},
      {"script record", SetRecord(kSecScripts, 401), "Error loading scripts."},
      {"data file record", SetRecord(kSecDataFiles, 400), "Error loading data files."},
      {"time line record", SetRecord(kSecTimeLines, 400), "Error loading time lines."},
      {"object record", SetRecord(kSecObjects, 420), "Error loading objects."},
      {"room record", SetRecord(kSecRooms, 420), "Error loading rooms."},
      {"game information 431", SetSection(kSecGameInfo, 431), "Error loading game information."},
      {"game information 0", SetSection(kSecGameInfo, 0), "Error loading game information."},
      {"library version", SetSection(kSecLibraries, 499), "Error loading action libraries."},
      {"library negative count", SetSection(kSecLibraries, -1, 4), "Error loading action libraries."},
      {"room order 399", SetSection(kSecRoomOrder, 399), kRoomOrderMessage},
      {"room order 501", SetSection(kSecRoomOrder, 501), kRoomOrderMessage},
      {"room order count 0", SetSection(kSecRoomOrder, 0, 4), kRoomOrderMessage},
      {"room order count -1", SetSection(kSecRoomOrder, -1, 4), kRoomOrderMessage},
  };
}

// Cuts that leave the data short: a read error, which only the start-up
// handler turns into a message.
std::vector<std::pair<const char*, TEdit>> ReadErrorCases() {
  // Every length here is at least kGameDataOffset, so the prefix check passes and the loader runs
  // out of data mid-read. The huge sound count is written where -1 gets a message: that check lets
  // this count through, and the shortage surfaces as a read error.
  return {
      {"exactly the prefix", CutAt([](auto&) { return kGameDataOffset; })},
      {"magic only", CutAt([](auto&) { return kGameDataOffset + 4; })},
      {"no byte after the seed", CutAt([](auto&) { return kGameDataOffset + 8; })},
      {"inside the header", CutAt([](const TTestGameLayout& l) { return l.version + 2; })},
      {"inside the settings", CutAt([](const TTestGameLayout& l) { return l.options + 100; })},
      {"inside the sprites", CutAt([](const TTestGameLayout& l) { return l.firstRecord[kSecSprites] + 80; })},
      {"inside the rooms", CutAt([](const TTestGameLayout& l) { return l.sections[kSecGameInfo] - 3; })},
      {"last room order entry", CutAt([](const TTestGameLayout& l) { return l.end - 1; })},
      {"huge sound count", SetSection(kSecSounds, 0x7FFFFFFF, 4)},
      {"huge string in the header",
       [](std::vector<uint8_t>& b, const TTestGameLayout&) {
         // The low byte of this length is stored as it is; the rest is scrambled.
         TestGame_PutInt(b, kGameDataOffset + 8, 0x7FFFFF00);
       }},
  };
}
}  // namespace

// loaded starts as true so that, if Runner_LoadGame throws, EXPECT_FALSE fails too instead of
// passing on an untouched false.
TEST(LoaderMessages, EachBrokenPartShowsItsMessageAndStops) {
  for (const auto& c : FailCases()) {
    SCOPED_TRACE(c.name);
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = SaveEdited(dir, c.edit);
    bool loaded = true;
    EXPECT_NO_THROW(loaded = Runner_LoadGame(path));
    EXPECT_FALSE(loaded);
    // Exactly one message: the loader must stop at the first refused part, because a later section
    // reading misaligned data would add more.
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{c.message});
    // A refusal uses the message channel only. The separate error channel stays empty.
    EXPECT_TRUE(capture.Errors().empty());
  }
}

TEST(LoaderMessages, ShortDataIsAReadErrorReportedByTheStartUpHandler) {
  for (const auto& [name, edit] : ReadErrorCases()) {
    SCOPED_TRACE(name);
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = SaveEdited(dir, edit);
    // Runner_LoadGame lets the read error escape, so nothing has been shown yet.
    EXPECT_THROW(Runner_LoadGame(path), EStreamReadError);
    EXPECT_TRUE(capture.Messages().empty());
    // Runner_Start reloads the same file, catches the read error, returns non-zero and shows one
    // generic message.
    EXPECT_NE(Runner_Start(path), 0);
    EXPECT_EQ(capture.Messages(),
              std::vector<std::string>{"Unexpected error occured when running the game."});
  }
}

TEST(LoaderMessages, AMissingGameFileCannotBeOpened) {
  TScratchDir dir;
  TMessageCapture capture;
  // Both a name that does not exist and the scratch directory itself, which exists but is not a
  // file, must fail to open. The shared capture is cleared per path.
  for (const std::string& path : {dir / "no_such_game.dat", dir.Path()}) {
    capture.Clear();
    EXPECT_FALSE(Runner_LoadGame(path)) << path;
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Cannot open the game file."}) << path;
  }
  capture.Clear();
  // Through Runner_Start an open failure keeps its own message, not the generic one, so it is not
  // handled as a read error.
  EXPECT_NE(Runner_Start(dir / "no_such_game.dat"), 0);
  EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Cannot open the game file."});
}

// Both ends of the range and values between them load, and the room order 1, 0 still comes out, so
// the version word alone changed nothing else.
TEST(LoaderMessages, RoomOrderAcceptsEveryVersionFrom400To500) {
  for (int32_t version : {400, 401, 450, 499, 500}) {
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = SaveEdited(dir, SetSection(kSecRoomOrder, version));
    EXPECT_TRUE(Runner_LoadGame(path)) << version;
    EXPECT_TRUE(capture.Messages().empty()) << version;
    EXPECT_EQ(RoomOrder, std::vector<int32_t>({1, 0}));
  }
}

// Only 1 sets debugMode; 2 and -1 show that any other value, not just 0, means off. gameId is
// checked to show the flag edit left the neighbouring fields as written.
TEST(LoaderMessages, OnlyDebugFlagOneMeansDebugMode) {
  const std::pair<int32_t, bool> cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (auto [flag, debug] : cases) {
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = SaveEdited(dir, SetInt(&TTestGameLayout::debugFlag, flag));
    ASSERT_TRUE(Runner_LoadGame(path)) << flag;
    EXPECT_EQ(Game.debugMode, debug) << flag;
    EXPECT_EQ(Game.gameId, 424242);
  }
}

TEST(LoaderMessages, GameInformationVersion400HasNoShowFlag) {
  struct Case {
    int32_t version;
    bool dropFlag;
    bool shown;
  };
  // Version 430 carries the show flag, which the test game sets. Version 400 has none, so the four
  // bytes at offset 8 of the section, after the version and the colour, are removed, and
  // showOverGame comes out false.
  for (const Case& c : {Case{430, false, true}, Case{400, true, false}}) {
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = SaveEdited(dir, [&](std::vector<uint8_t>& b, const TTestGameLayout& l) {
      size_t at = l.sections[kSecGameInfo];
      TestGame_PutInt(b, at, c.version);
      // Version 400 goes straight from the colour to the text block.
      if (c.dropFlag) b.erase(b.begin() + at + 8, b.begin() + at + 12);
    });
    ASSERT_TRUE(Runner_LoadGame(path)) << c.version;
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(GameInfo.showOverGame, c.shown);
    // Colour and text match for both versions, so dropping the flag shifted nothing read after it.
    EXPECT_EQ(GameInfo.backgroundColor, 0x00AABBCC);
    EXPECT_EQ(GameInfo.richText, "{\\rtf1\\ansi A test game\\par}");
    EXPECT_EQ(RoomOrder, std::vector<int32_t>({1, 0})) << "the sections after it must line up";
  }
}

TEST(LoaderMessages, SeedsOfZeroAndBelowStoreTheDataAsIs) {
  for (int32_t seed : {0, -5}) {
    TScratchDir dir;
    TMessageCapture capture;
    std::string path = dir / "game.dat";
    // TestGame_Save writes the file directly, since no edit is needed; both a zero and a negative
    // seed must load silently.
    ASSERT_TRUE(TestGame_Save(path, seed));
    EXPECT_TRUE(Runner_LoadGame(path)) << seed;
    EXPECT_TRUE(capture.Messages().empty());
  }
}

// Three extra bytes after the last room order entry cause no message or failure, so the loader
// reads no further than the room order.
TEST(LoaderMessages, BytesAfterTheRoomOrderAreNotRead) {
  TScratchDir dir;
  TMessageCapture capture;
  std::string path = SaveEdited(dir, [](std::vector<uint8_t>& b, const TTestGameLayout&) {
    b.insert(b.end(), {0xDE, 0xAD, 0xBE});
  });
  EXPECT_TRUE(Runner_LoadGame(path));
  EXPECT_TRUE(capture.Messages().empty());
}

TEST(LoaderMessages, ProgressFollowsTheSectionOrder) {
  // static so that the capture-free lambda given to Platform_SetProgressEcho can reach it. It is
  // cleared first because it outlives each run.
  static std::vector<std::pair<int, std::string>> steps;
  steps.clear();
  TScratchDir dir;
  TMessageCapture capture;
  std::string path = dir / "game.dat";
  ASSERT_TRUE(TestGame_Save(path));
  Platform_SetProgressEcho(
      [](int percent, const std::string& caption) { steps.emplace_back(percent, caption); });
  bool ok = Runner_LoadGame(path);
  // The echo is removed before ASSERT_TRUE, which returns early on failure and would otherwise
  // leave the callback set for later tests.
  Platform_SetProgressEcho(nullptr);
  ASSERT_TRUE(ok);
  // Percentages only rise, and each step names its section in load order; the collision step falls
  // between sprites and backgrounds.
  const std::vector<std::pair<int, std::string>> want = {{0, "Loading"},
                                                         {5, "Loading sounds"},
                                                         {10, "Loading sprites"},
                                                         {18, "Collision structure"},
                                                         {23, "Loading backgrounds"},
                                                         {30, "Loading paths"},
                                                         {32, "Loading scripts"},
                                                         {34, "Loading data files"},
                                                         {36, "Loading time lines"},
                                                         {38, "Loading objects"},
                                                         {41, "Loading rooms"},
                                                         {45, "Loading help"},
                                                         {49, "Loading room order"}};
  EXPECT_EQ(steps, want);
}
