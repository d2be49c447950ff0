// Two real runs of a game, each its own process with the same private store:
// what the first run keeps in the registry and the highscore table the second
// reads, and secure mode switched by the tool in between holds from the next
// start on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestGame.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* const kProject = R"({
  "game_id": 5150,
  "objects": [
    {"name": "obj_run", "events": {
      "create": ["n = registry_read_real('runs') + 1; registry_write_real('runs', n); show_debug_message('run ' + string(n) + ' secure ' + string(secure_mode) + ' best ' + highscore_name(1) + ' ' + string(highscore_value(1))); highscore_add('p' + string(n), n * 10); file_open_write('sub/out.txt'); file_close(); game_end();"]
    }}
  ],
  "rooms": [{"name": "rm_only", "instances": [{"object": "obj_run", "x": 0, "y": 0}]}]
})";

class RegistryRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    std::filesystem::create_directories(dir_ / "project");
    std::ofstream(dir_ / "project/game.json") << kProject;
    std::string build = std::string(TESSALY_TOOL) + " build '" + (dir_ / "project") + "' -o '" +
                        (dir_ / "game.dat") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
  }
  // Runs the tool as a player would, with the private store.
  std::string Tool(const std::string& args) {
    std::string out = dir_ / "out.txt";
    std::string command = "cd '" + dir_.Path() + "' && XDG_DATA_HOME='" + (dir_ / "data") + "' " +
                          TESSALY_TOOL + " " + args + " > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadText(out);
    return ReadText(out);
  }
  std::string Play() { return Tool("play game.dat --headless --fast --steps 5 --trace"); }

  TScratchDir dir_;
};

TEST_F(RegistryRuns, ValuesAndScoresOutliveTheRunAndSecureModeHoldsFromTheNextStart) {
  std::string first = Play();
  EXPECT_NE(first.find("run 1 secure 0 best <nobody> 0"), std::string::npos) << first;
  std::string second = Play();
  EXPECT_NE(second.find("run 2 secure 0 best p1 10"), std::string::npos) << second;
  EXPECT_EQ(second.find("In secure mode"), std::string::npos) << second;

  EXPECT_EQ(Tool("settings secure on"), "secure on\n");
  std::string third = Play();
  EXPECT_NE(third.find("run 3 secure 1 best p2 20"), std::string::npos) << third;
  EXPECT_NE(third.find("In secure mode you cannot write file sub/out.txt"), std::string::npos) << third;
  EXPECT_EQ(Tool("settings"), "secure on\nkept in " + (dir_ / "data/tessaly/settings.txt") + "\n");
  // Nothing reached the real user's store: everything is in the private one.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "data/tessaly/settings.txt"));
}

}  // namespace
