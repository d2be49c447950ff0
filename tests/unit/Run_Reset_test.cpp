// One process, several games: after a reset of the runtime a game plays
// exactly as it does in a fresh process (the game tests' expected output).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Files/Code/Code_Function.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Room_Main.h"
#include "Runner_Play.h"
#include "Runner_Reset.h"
#include "TestGame.h"

namespace {
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TCase {
  const char* name;
  long steps;
};

class RuntimeReset : public ::testing::Test {
 protected:
  void SetUp() override {
    Functions_RegisterAll();
    ASSERT_FALSE(dir_.Path().empty());
  }
  void TearDown() override { Runtime_Reset(); }

  // Builds tests/games/<name>/project into a game file with the tool.
  std::string Build(const TCase& c) {
    std::string source = std::string(TESSALY_SOURCE_DIR) + "/tests/games/" + c.name;
    std::string out = dir_ / (std::string(c.name) + ".dat");
    std::string command = std::string(TESSALY_TOOL) + " build '" + source + "/project' -o '" + out +
                          "' --seed 1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
  }

  // Plays a built game in this process as the game tests do and returns what it printed.
  static std::string Play(const std::string& game, const TCase& c) {
    TPlayOptions options;
    options.headless = true;
    options.fast = true;
    options.trace = true;
    options.steps = c.steps;
    options.hasSeed = true;
    options.seed = 1;
    testing::internal::CaptureStdout();
    int status = Runner_Run(game, options);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << game;
    return printed;
  }

  static std::string Expected(const TCase& c) {
    return ReadText(std::string(TESSALY_SOURCE_DIR) + "/tests/games/" + c.name + "/expected/stdout.txt");
  }

  TScratchDir dir_;
};

TEST_F(RuntimeReset, GamesPlayedOneAfterAnotherPlayAsInAFreshProcess) {
  const TCase cases[] = {{"world_rooms", 7}, {"world_instances", 4}, {"world_step_order", 3}};
  std::string games[3];
  for (int i = 0; i < 3; ++i) games[i] = Build(cases[i]);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  // Each game twice, the second round after the others ran in between.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) {
      Runtime_Reset();
      EXPECT_EQ(Play(games[i], cases[i]), Expected(cases[i])) << cases[i].name << " round " << round;
    }
  }
  std::filesystem::current_path(before);
}

TEST_F(RuntimeReset, LeavesNothingOfTheLastGame) {
  TestGame_Fill();
  ASSERT_GT(Objects.Count(), 0);
  Game.stepCount = 42;
  Instance_Create(0);
  ASSERT_GT(Instance_Count(), 0);
  Runtime_Reset();
  EXPECT_EQ(Objects.Count(), 0);
  EXPECT_EQ(Rooms.Count(), 0);
  EXPECT_TRUE(RoomOrder.empty());
  EXPECT_EQ(Instance_Count(), 0);
  EXPECT_EQ(Game.stepCount, 0);
}
}  // namespace
