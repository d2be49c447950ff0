// Writes the seed corpus of the loader fuzz target: small real game files,
// without their 1,250,000-byte prefix.
#include <cstdio>
#include <string>

#include "../tests/unit/TestGame.h"
#include "Files/Code/Script_Main.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Room_Main.h"
#include "Runner_Form.h"
#include "Runner_Install.h"
#include "Runner_Reset.h"

namespace {
bool SaveTail(const std::string& dir, const std::string& name, int32_t seed) {
  CStream out;
  Tool_WriteGameFile(out, TestGame_Header(seed));
  CStream tail(std::vector<uint8_t>(out.Bytes().begin() + kGameDataOffset, out.Bytes().end()));
  std::string path = dir + "/" + name;
  if (!tail.SaveToFile(path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s: %zu bytes\n", path.c_str(), tail.Size());
  return true;
}

// The smallest game: settings, empty sections and one room.
void FillMinimal() {
  Runtime_ClearResources();
  Options_Reset();
  Options.lastChanged = 45000;
  Rooms.Resize(1);
  Rooms.names[0] = "room0";
  Rooms.items[0] = std::make_unique<CRoom>();
  RoomOrder = {0};
}
}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SEED_DIRECTORY\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  bool ok = true;
  // Unscrambled seeds let the fuzzer see the structure; one scrambled seed
  // keeps the descrambler in play.
  TestGame_Fill();
  ok &= SaveTail(dir, "test_game_plain", 0);
  ok &= SaveTail(dir, "test_game_scrambled", kTestGameSeed);
  FillMinimal();
  ok &= SaveTail(dir, "minimal_plain", 0);
  TestGame_Fill();
  Options.progressBar = 1;
  Options.showOwnLoadingImage = false;
  GameInfo.showOverGame = false;
  LibraryInitCode.clear();
  ok &= SaveTail(dir, "test_game_plain_bar1", 0);
  Runtime_ClearResources();
  return ok ? 0 : 1;
}
