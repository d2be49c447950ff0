// One process, several games: after a reset of the runtime a game plays
// exactly as it does in a fresh process (the game tests' expected output).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Room_Main.h"
#include "Registry_Fixture.h"
#include "Runner_Play.h"
#include "Runner_Reset.h"
#include "TestGame.h"
#include "Tool_Commands.h"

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

std::map<std::string, std::string> ReadCaseConf(const std::filesystem::path& file);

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
    // As the game test's script builds it, with the case's own build options.
    std::filesystem::path conf = std::filesystem::path(source) / "case.conf";
    std::string options = std::filesystem::exists(conf) ? ReadCaseConf(conf)["BUILD_ARGS"] : "";
    std::string command = std::string(TESSALY_TOOL) + " build '" + source + "/project' -o '" + out +
                          "' --seed 1 " + options + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
  }

  // Plays a built game in this process as the game tests do and returns what it printed.
  static std::string Play(const std::string& game, const TCase& c, int wantStatus = 0) {
    TPlayOptions options;
    options.headless = true;
    options.fast = true;
    options.trace = true;
    options.steps = c.steps;
    options.hasSeed = true;
    options.seed = 1;
    testing::internal::CaptureStdout();
    // As the play tool does: errors of preparing the game are traced too.
    Runner_SetTrace(options.trace);
    int status = Runner_Run(game, options);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, wantStatus) << game;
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

// What tests/games/<case>/case.conf says (shell assignments, one a line).
std::map<std::string, std::string> ReadCaseConf(const std::filesystem::path& file) {
  std::map<std::string, std::string> conf;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) {
    size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    value.erase(value.find_last_not_of(" \t\r") + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    conf[line.substr(0, eq)] = value;
  }
  return conf;
}

// Every game case is played twice in this process with the play tool's own
// command (scripted input, answers, screenshots and recorded sound too), each
// time after a reset and with the other cases in between, in a fresh working
// folder and a fresh per-user store: it prints and writes exactly what the
// game test expects of a fresh process.
TEST_F(RuntimeReset, EveryGameCasePlaysTwiceInOneProcessAsInAFreshOne) {
  const std::filesystem::path games = std::filesystem::path(TESSALY_SOURCE_DIR) / "tests/games";
  struct TGameCase {
    std::string name;
    std::vector<std::string> args;  // after "play GAME"
    int status;
    std::string game;
  };
  std::vector<TGameCase> all;
  for (const auto& entry : std::filesystem::directory_iterator(games)) {
    if (!std::filesystem::is_directory(entry.path() / "project")) continue;
    std::map<std::string, std::string> conf = {
        {"STEPS", "100"}, {"SEED", "1"}, {"ARGS", "--trace"}, {"STATUS", "0"}};
    if (std::filesystem::exists(entry.path() / "case.conf"))
      for (auto& [key, value] : ReadCaseConf(entry.path() / "case.conf")) conf[key] = value;
    // As the game test's script runs the tool, with its case folder named.
    std::vector<std::string> args = {"--headless",  "--fast", "--steps",
                                     conf["STEPS"], "--seed", conf["SEED"]};
    std::istringstream words(conf["ARGS"]);
    for (std::string w; words >> w;) {
      if (size_t at = w.find("$case_dir"); at != std::string::npos) w.replace(at, 9, entry.path().string());
      args.push_back(w);
    }
    std::string name = entry.path().filename();
    all.push_back({name, args, std::stoi(conf["STATUS"]), ""});
  }
  std::sort(all.begin(), all.end(), [](const TGameCase& a, const TGameCase& b) { return a.name < b.name; });
  ASSERT_GE(all.size(), 24u) << "the game cases were not found";
  for (TGameCase& c : all) c.game = Build({c.name.c_str(), 0});
  // A case that ships a library has it beside its game file.
  for (const auto& entry : std::filesystem::directory_iterator(games)) {
    if (!std::filesystem::exists(entry.path() / "case.conf")) continue;
    std::string library = ReadCaseConf(entry.path() / "case.conf")["LIBRARY"];
    if (!library.empty())
      std::filesystem::copy_file(TESSALY_TEST_LIBRARY, dir_ / library,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path before = std::filesystem::current_path();
  for (int round = 0; round < 2; ++round) {
    for (const TGameCase& c : all) {
      SCOPED_TRACE(c.name + " round " + std::to_string(round));
      Runtime_Reset();
      TPrivateStore store;
      std::filesystem::path work =
          std::filesystem::path(dir_.Path()) / ("r" + std::to_string(round)) / c.name;
      std::filesystem::create_directories(work);
      std::filesystem::current_path(work);
      std::vector<std::string> words = {"play", c.game};
      words.insert(words.end(), c.args.begin(), c.args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      testing::internal::CaptureStdout();
      int status = Tool_Play(static_cast<int>(argv.size()), argv.data());
      std::string printed = testing::internal::GetCapturedStdout();
      std::filesystem::current_path(before);
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(printed, Expected({c.name.c_str(), 0}));
      for (const auto& want : std::filesystem::directory_iterator(games / c.name / "expected")) {
        std::string file = want.path().filename();
        if (file == "stdout.txt") continue;
        ASSERT_TRUE(std::filesystem::exists(work / file)) << file;
        EXPECT_EQ(ReadText(work / file), ReadText(want.path())) << file;
      }
    }
  }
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
