// The run's temporary directory, where the game file is looked for, and the
// tidy end of a run whose play faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>

#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_File.h"
#include "Files/World/Game_State.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Room_Main.h"
#include "Runner_Form.h"
#include "Runner_Play.h"
#include "Runner_Reset.h"
#include "TestGame.h"
#include "Tool_Commands.h"
#include "Tool_GameFile.h"

namespace fs = std::filesystem;

namespace {
// Sets or clears environment variables for one test and puts them back.
class TEnvGuard {
 public:
  // Records each name's value, keeping absent apart from empty through std::optional, then unsets
  // it, so every test starts with none of the four set and sees only what it sets itself.
  TEnvGuard() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  // Puts each recorded value back, overwriting anything the test set, and unsets the names that
  // were absent before.
  ~TEnvGuard() {
    for (const auto& [name, v] : saved_) {
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"TEMP", "TMP", "temp", "tmp"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Hands out the numbers of a list in turn instead of random ones.
std::vector<int> g_draws;
size_t g_drawn = 0;
// Walks g_draws in order, wrapping round with the modulo, and reduces each value into [0, n); when
// n is larger than every listed value the numbers come back unchanged, so {7, 8, 9} yields 7, 8,
// 9, 7.
int ListedDraw(int n) {
  int v = g_draws.at(g_drawn++ % g_draws.size());
  return v % n;
}

// Installs ListedDraw as the name draw for its lifetime and restarts the list; the destructor
// passes nullptr to TempDir_SetNameDraw.
class TScriptedDraws {
 public:
  explicit TScriptedDraws(std::vector<int> draws) {
    g_draws = std::move(draws);
    g_drawn = 0;
    TempDir_SetNameDraw(ListedDraw);
  }
  ~TScriptedDraws() { TempDir_SetNameDraw(nullptr); }
};

// Runs the test with a known umask so that modes can be compared.
class TUmask {
 public:
  // umask returns the previous mask, which the destructor puts back; with 022 the exact 0700 check
  // depends only on the mode the code asks for.
  explicit TUmask(mode_t m) : old_(umask(m)) {}
  ~TUmask() { umask(old_); }

 private:
  mode_t old_;
};

// TearDown runs before any member is destroyed, and members go in reverse order, so the run's
// directory is removed while the environment and the scratch directory still exist.
class LoaderTempDir : public ::testing::Test {
 protected:
  void TearDown() override { TempDir_Remove(); }
  TEnvGuard env_;
  TMessageCapture capture_;
  TScratchDir dir_;
  TUmask mask_{022};
};

// lstat does not follow links, so a symlink to a directory fails S_ISDIR; the permission bits must
// be exactly 0700.
bool IsOwnDirectory(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700;
}
}  // namespace

TEST_F(LoaderTempDir, BaseIsTempThenTmp) {
  TEnvGuard::Set("TEMP", "/first");
  TEnvGuard::Set("TMP", "/second");
  EXPECT_EQ(TempDir_Base(), "/first");
  unsetenv("TEMP");
  EXPECT_EQ(TempDir_Base(), "/second");
  unsetenv("TMP");
  TEnvGuard::Set("TEMP", "");
  EXPECT_FALSE(TempDir_Base().empty()) << "an empty value does not count";
  EXPECT_NE(TempDir_Base(), "");
  TEnvGuard::Set("TEMP", std::string(300, 'x'));
  EXPECT_EQ(TempDir_Base().size(), 256u) << "at most 256 characters are read";
}

TEST_F(LoaderTempDir, CreatedUnderTheBaseOwnerOnlyAndRemovedWithItsFiles) {
  std::string base = dir_ / "nested/base";
  TEnvGuard::Set("TEMP", base);
  TempDir_Create();
  const std::string path = TempDir_Path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(base)) << "missing parents are created";
  EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex("qx_ttt_[0-9]{1,5}")));
  EXPECT_TRUE(IsOwnDirectory(path));
  EXPECT_TRUE(capture_.Messages().empty());

  std::string file = TempDir_NewFileName(".wav");
  EXPECT_EQ(fs::path(file).parent_path(), fs::path(path));
  EXPECT_TRUE(std::regex_match(fs::path(file).filename().string(), std::regex("a[0-9]{1,5}\\.wav")));
  std::ofstream(file) << "data";
  // other.txt was never handed out by TempDir_NewFileName, yet TempDir_Remove must delete it too.
  std::ofstream(path + "/other.txt") << "x";
  TempDir_Remove();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(TempDir_Path().empty());
  EXPECT_TRUE(fs::exists(base)) << "only the run's own directory goes";
}

TEST_F(LoaderTempDir, NeverTakesANameThatExists) {
  std::string base = dir_.Path();
  TEnvGuard::Set("TEMP", base);
  std::string outside = dir_ / "outside";
  fs::create_directory(outside);
  std::ofstream(outside + "/keep.txt") << "keep";
  // Names 1 to 4 are each taken differently: a directory with a file, a link to a directory, a
  // dangling link and a plain file; the draws 1 to 5 leave 5 as the first free name.
  fs::create_directory(base + "/qx_ttt_1");
  std::ofstream(base + "/qx_ttt_1/keep.txt") << "keep";
  fs::create_directory_symlink(outside, base + "/qx_ttt_2");
  fs::create_symlink(base + "/nowhere", base + "/qx_ttt_3");
  std::ofstream(base + "/qx_ttt_4") << "file";
  {
    TScriptedDraws draws({1, 2, 3, 4, 5});
    TempDir_Create();
  }
  EXPECT_EQ(TempDir_Path(), base + "/qx_ttt_5");
  EXPECT_TRUE(IsOwnDirectory(TempDir_Path()));
  std::ofstream(TempDir_Path() + "/x.tmp") << "x";
  TempDir_Remove();
  EXPECT_TRUE(fs::exists(base + "/qx_ttt_1/keep.txt"));
  EXPECT_TRUE(fs::is_symlink(base + "/qx_ttt_2"));
  EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
  EXPECT_TRUE(fs::is_symlink(base + "/qx_ttt_3"));
  EXPECT_FALSE(fs::exists(base + "/nowhere")) << "a dangling link must not be followed";
  EXPECT_TRUE(fs::is_regular_file(base + "/qx_ttt_4"));
  EXPECT_FALSE(fs::exists(base + "/qx_ttt_5"));
}

TEST_F(LoaderTempDir, RandomNamesAvoidPlantedLinks) {
  // Every fifth name is taken by a link to a directory that must stay untouched.
  std::string base = dir_ / "base";
  // Links sit at 0, 5, ..., 99995, so any drawn number of up to five digits that is a multiple of
  // five hits one.
  fs::create_directory(base);
  std::string outside = dir_ / "outside";
  fs::create_directory(outside);
  for (int n = 0; n < 100000; n += 5)
    fs::create_directory_symlink(outside, base + "/qx_ttt_" + std::to_string(n));
  TEnvGuard::Set("TEMP", base);
  for (int run = 0; run < 20; ++run) {
    TempDir_Create();
    std::string path = TempDir_Path();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(IsOwnDirectory(path)) << path;
    int number = std::stoi(fs::path(path).filename().string().substr(7));
    EXPECT_NE(number % 5, 0) << path;
    std::ofstream(path + "/f") << "x";
    TempDir_Remove();
    EXPECT_FALSE(fs::exists(path));
  }
  // An empty target shows that no run created, wrote or removed anything through a link.
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(LoaderTempDir, FallsBackWhenTheBaseCannotHoldIt) {
  // A regular file as TEMP cannot hold a directory, so creation must go to /tmp without a message.
  std::string notADir = dir_ / "plain_file";
  std::ofstream(notADir) << "x";
  TEnvGuard::Set("TEMP", notADir);
  TempDir_Create();
  ASSERT_FALSE(TempDir_Path().empty());
  EXPECT_EQ(fs::path(TempDir_Path()).parent_path(), fs::path("/tmp"));
  EXPECT_TRUE(IsOwnDirectory(TempDir_Path()));
  EXPECT_TRUE(capture_.Messages().empty());
}

TEST_F(LoaderTempDir, NewFileNamesSkipExistingFiles) {
  TEnvGuard::Set("TEMP", dir_.Path());
  TempDir_Create();
  ASSERT_FALSE(TempDir_Path().empty());
  std::ofstream(TempDir_Path() + "/a7.wav") << "x";
  std::ofstream(TempDir_Path() + "/a8") << "x";
  // The first call draws 7, finds a7.wav taken and draws 8; a8.wav is free because a8 without the
  // suffix does not clash. The second call draws 9 and adds no suffix.
  TScriptedDraws draws({7, 8, 9});
  EXPECT_EQ(TempDir_NewFileName(".wav"), TempDir_Path() + "/a8.wav");
  EXPECT_EQ(TempDir_NewFileName(""), TempDir_Path() + "/a9");
}

TEST_F(LoaderTempDir, AGameThatCannotBeReadLeavesNoCopyBehind) {
  TEnvGuard::Set("TEMP", dir_.Path());
  TempDir_Create();
  ASSERT_FALSE(TempDir_Path().empty());
  // The file does not exist, so the open fails before anything could be copied; the run's
  // directory must stay empty.
  EXPECT_FALSE(Runner_LoadGame(dir_ / "missing.dat"));
  EXPECT_EQ(capture_.Messages(), std::vector<std::string>{"Cannot open the game file."});
  EXPECT_TRUE(fs::is_empty(TempDir_Path()));
}

TEST_F(LoaderTempDir, GameDatInTheWorkingDirectoryComesFirst) {
  struct TCwd {
    fs::path old = fs::current_path();
    ~TCwd() { fs::current_path(old); }
  } cwd;
  fs::current_path(dir_.Path());
  // Without a game.dat the result is the running executable, read from /proc/self/exe; only a
  // regular file named game.dat in the working directory replaces it.
  std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(Runner_GameFilePath(), self);
  fs::create_directory("game.dat");
  EXPECT_EQ(Runner_GameFilePath(), self) << "a directory is not a game file";
  fs::remove("game.dat");
  std::ofstream("game.dat") << "x";
  EXPECT_EQ(Runner_GameFilePath(), "game.dat");
}

// ---- a fault escaping play ----

namespace {
std::string g_tempDirWhenFaulted;
int g_faults = 0;

// Records the run's directory while it still exists, counts the call and throws a plain
// std::runtime_error before the step runs.
void FaultBeforeTheStep() {
  g_tempDirWhenFaulted = TempDir_Path();
  ++g_faults;
  throw std::runtime_error("a fault nobody handles");
}

struct TFaultingSteps {
  TFaultingSteps() { Run_SetStepHook(FaultBeforeTheStep); }
  ~TFaultingSteps() { Run_SetStepHook(nullptr); }
};

// A game of one empty room: it loads, prepares and plays.
bool SaveEmptyGame(const std::string& path) {
  // Clearing before saving keeps leftovers of earlier tests out of the file; clearing after means
  // a later load must get the room from the file.
  Runtime_ClearResources();
  Options_Reset();
  Rooms.Resize(1);
  Rooms.items[0] = std::make_unique<CRoom>();
  Rooms.names[0] = "room0";
  RoomOrder = {0};
  bool ok = Tool_SaveGameFile(path, TGameFileHeader());
  Runtime_ClearResources();
  return ok;
}

// The default initializer of old runs before the constructor body, so it captures the previous
// directory before the change.
struct TWorkingDirectory {
  explicit TWorkingDirectory(const std::string& dir) { fs::current_path(dir); }
  ~TWorkingDirectory() { fs::current_path(old); }
  fs::path old = fs::current_path();
};
}  // namespace

TEST_F(LoaderTempDir, AFaultEscapingPlayShowsTheGeneralMessageAndEndsTidily) {
  TEnvGuard::Set("TEMP", dir_ / "temp");
  const std::string game = dir_ / "game.dat";
  ASSERT_TRUE(SaveEmptyGame(game));
  TFaultingSteps faulting;
  // Runner_Main runs with no arguments from the game's directory, where the file is named
  // game.dat; Tool_Play gets the path, headless, for five steps. Captureless lambdas convert to
  // the plain function pointer in run.
  const struct {
    const char* how;
    int (*run)(const std::string& game);
  } paths[] = {
      {"runner",
       [](const std::string& game) {
         TWorkingDirectory cwd(fs::path(game).parent_path().string());
         char name[] = "runner";
         char* argv[] = {name, nullptr};
         return Runner_Main(1, argv);
       }},
      {"tessaly play",
       [](const std::string& game) {
         std::vector<std::string> args = {"play", game, "--headless", "--steps", "5"};
         std::vector<char*> argv;
         // argv points into the strings of args, which must outlive the call.
         for (auto& a : args) argv.push_back(a.data());
         return Tool_Play(static_cast<int>(argv.size()), argv.data());
       }},
  };
  for (const auto& p : paths) {
    capture_.Clear();
    g_faults = 0;
    g_tempDirWhenFaulted.clear();
    EXPECT_NE(p.run(game), 0) << p.how;
    EXPECT_EQ(g_faults, 1) << p.how << ": the game got to its first step";
    EXPECT_EQ(capture_.Messages(), std::vector<std::string>{kUnexpectedErrorMessage}) << p.how;
    ASSERT_FALSE(g_tempDirWhenFaulted.empty()) << p.how;
    // g_tempDirWhenFaulted was filled inside the hook, so it names the directory that existed
    // during play; it must be gone after the fault.
    EXPECT_FALSE(fs::exists(g_tempDirWhenFaulted)) << p.how << ": the temporary directory is removed";
    EXPECT_TRUE(TempDir_Path().empty()) << p.how;
    EXPECT_FALSE(Game.running) << p.how;
  }
}
