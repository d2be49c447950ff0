// The seed corpus of the loader fuzz target must stay a set of valid games:
// a seed that no longer loads would start the fuzzer from nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "Files/Support/Support_Stream.h"
#include "Files/World/Room_Main.h"
#include "Runner_Form.h"
#include "TestGame.h"

namespace fs = std::filesystem;

// Each seed holds only the bytes after kGameDataOffset, so the test puts that many zero bytes in
// front to rebuild a whole game file, then requires it to load with no messages and at least one
// room in RoomOrder.
TEST(LoaderSeeds, EverySeedIsALoadableGameTail) {
  fs::path dir = fs::path(TESSALY_SOURCE_DIR) / "fuzz" / "seeds" / "loader";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    CStream tail;
    ASSERT_TRUE(tail.LoadFromFile(entry.path().string()));
    // 2u << 20 is 2 MiB.
    EXPECT_LT(tail.Size(), 2u << 20) << "seeds stay small";
    std::vector<uint8_t> file(kGameDataOffset);
    file.insert(file.end(), tail.Bytes().begin(), tail.Bytes().end());
    CStream s(std::move(file));
    TMessageCapture capture;
    EXPECT_TRUE(Runner_LoadGameStream(s));
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_FALSE(RoomOrder.empty());
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

// Loads one game from a file and then from memory, writing the loaded state back after each load;
// both writes must match each other and the original bytes.
TEST(LoaderSeeds, LoadingFromMemoryMatchesLoadingTheFile) {
  TMessageCapture capture;
  TScratchDir dir;
  std::vector<uint8_t> bytes = TestGame_Bytes();
  ASSERT_TRUE(TestGame_WriteFile(dir / "game.dat", bytes));
  ASSERT_TRUE(Runner_LoadGame(dir / "game.dat"));
  CStream fromFile;
  Tool_WriteGameFile(fromFile, Tool_LoadedHeader(kTestGameSeed));
  CStream s(bytes);
  ASSERT_TRUE(Runner_LoadGameStream(s));
  CStream fromMemory;
  Tool_WriteGameFile(fromMemory, Tool_LoadedHeader(kTestGameSeed));
  EXPECT_TRUE(fromFile.Bytes() == fromMemory.Bytes());
  EXPECT_TRUE(fromMemory.Bytes() == bytes);
}
