// The build, unpack and info commands as a user runs them: exit statuses,
// messages, and a build-unpack-build cycle through the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "Files/Platform/Platform_File.h"
#include "TestGame.h"
#include "Tool_GameFile.h"
#include "Tool_Project.h"

namespace fs = std::filesystem;

namespace {
using TRun = TCommandRun;
TRun RunTool(const std::string& args) { return TestGame_RunTool(args); }

class ToolCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.Path().empty()); }
  std::string Path(const std::string& name) const { return dir_ / name; }
  static std::string Example() { return std::string(TESSALY_SOURCE_DIR) + "/examples/catch"; }

  TScratchDir dir_;
};

int32_t StoredSeed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(1250004);
  uint8_t b[4] = {};
  in.read(reinterpret_cast<char*>(b), 4);
  return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24));
}
// Starts `tessaly play GAME --headless EXTRA...` in a child with its
// temporary directory under TEMP, its output dropped (standard error kept in
// errors when named) and, when given, a limit on its address space.
pid_t StartPlay(const std::string& game, const std::string& temp, std::vector<std::string> extra = {},
                const std::string& errors = "", rlim_t addressLimit = 0) {
  std::vector<std::string> args = {TESSALY_TOOL, "play", game, "--headless"};
  args.insert(args.end(), extra.begin(), extra.end());
  pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("TEMP", temp.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  int devnull = open("/dev/null", O_WRONLY);
  int err = errors.empty() ? devnull : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(devnull, 1);
  dup2(err, 2);
  if (addressLimit) {
    rlimit lim{};
    lim.rlim_cur = lim.rlim_max = addressLimit;
    setrlimit(RLIMIT_AS, &lim);
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(TESSALY_TOOL, argv.data());
  _exit(127);
}
}  // namespace

TEST_F(ToolCommand, UsageErrorsAndHelp) {
  struct TCase {
    std::string args;
    int status;
    const char* fragment;
  };
  const TCase cases[] = {
      {"build --help", 0, "usage: tessaly build"},
      {"unpack --help", 0, "usage: tessaly unpack"},
      {"info --help", 0, "usage: tessaly info"},
      {"build", 2, "missing project folder"},
      {"build " + Example(), 2, "missing output file"},
      {"build " + Example() + " -o", 2, "missing file name after -o"},
      {"build " + Example() + " -o x --seed -3", 2, "bad seed"},
      {"build " + Example() + " -o x --seed 12abc", 2, "bad seed"},
      {"build --frobnicate", 2, "unknown option --frobnicate"},
      {"unpack", 2, "missing game file"},
      {"unpack some.dat", 2, "missing output folder"},
      {"info", 2, "missing game file"},
      {"info a b", 2, "more than one game file"},
  };
  for (const auto& c : cases) {
    TRun r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.fragment), std::string::npos) << c.args << "\n" << r.output;
  }
}

// Every option of play that takes a value says what it needs when the value
// is missing, and play without a game says that the game is missing.
TEST_F(ToolCommand, PlayOptionsSayWhatIsMissing) {
  ASSERT_EQ(RunTool("build -q " + Example() + " -o " + Path("catch.dat")).status, 0);
  const std::string game = Path("catch.dat");
  struct TCase {
    std::string args;
    const char* fragment;
  };
  const TCase cases[] = {
      {"play", "no game file was given"},
      {"play --headless --steps 3", "no game file was given"},
      {"play " + game + " --steps", "--steps needs a number"},
      {"play " + game + " --seed", "--seed needs a number"},
      {"play " + game + " --input", "--input needs a file name"},
      {"play " + game + " --answer", "--answer needs a file name"},
      {"play " + game + " --screenshot", "--screenshot needs a file name"},
      {"play " + game + " --record-audio", "--record-audio needs a file name"},
      {"play " + game + " --screenshot-every 5", "--screenshot-every needs a count and a folder"},
      {"play " + game + " --steps x", "--steps needs a whole number, not 'x'"},
  };
  for (const TCase& c : cases) {
    TRun r = RunTool(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.fragment), std::string::npos) << c.args << "\n" << r.output;
  }
}

// The screenshot folder is made when missing; a frame that cannot be
// written ends the run with a failure instead of going unnoticed.
TEST_F(ToolCommand, ScreenshotFolderIsMadeAndAFrameThatCannotBeWrittenFails) {
  ASSERT_EQ(RunTool("build -q " + Example() + " -o " + Path("catch.dat")).status, 0);
  const std::string play =
      "play " + Path("catch.dat") + " --headless --fast --steps 6 --seed 1 --screenshot-every 2 ";
  TRun made = RunTool(play + Path("shots/deep"));
  EXPECT_EQ(made.status, 0) << made.output;
  for (const char* frame : {"frame_000002.png", "frame_000004.png", "frame_000006.png"})
    EXPECT_TRUE(fs::is_regular_file(Path("shots/deep/") + frame)) << frame;

  // A folder in the place of the second frame's file.
  fs::create_directories(Path("blocked/frame_000004.png"));
  TRun blocked = RunTool(play + Path("blocked"));
  EXPECT_EQ(blocked.status, 1) << blocked.output;
  EXPECT_NE(blocked.output.find("frame_000004.png; the game ends"), std::string::npos) << blocked.output;
  EXPECT_TRUE(fs::is_regular_file(Path("blocked/frame_000002.png")));
  EXPECT_FALSE(fs::exists(Path("blocked/frame_000006.png")));

  // A file where the folder should be.
  std::ofstream(Path("afile")) << "x";
  TRun file = RunTool(play + Path("afile/shots"));
  EXPECT_EQ(file.status, 2) << file.output;
  EXPECT_NE(file.output.find("cannot make the folder"), std::string::npos) << file.output;
}

// The input and answer scripts are read only from a file or a pipe and only
// up to a size; anything else is refused at once, saying why (an endless
// device once grew until memory ran out).
TEST_F(ToolCommand, ScriptFilesAreBoundedAndMustBeFilesOrPipes) {
  ASSERT_EQ(RunTool("build -q " + Example() + " -o " + Path("catch.dat")).status, 0);
  fs::create_directories(Path("folder"));
  {
    std::ofstream big(Path("big.txt"));
    std::string line(1023, '#');
    for (size_t i = 0; i <= kScriptFileLimit / 1024; ++i) big << line << '\n';
  }
  struct TCase {
    const char* option;
    std::string file;
    const char* fragment;
  };
  const TCase cases[] = {
      {"--input", "/dev/zero", "is not a file or a pipe"},
      {"--answer", "/dev/zero", "is not a file or a pipe"},
      {"--input", Path("folder"), "is a folder"},
      {"--answer", Path("folder"), "is a folder"},
      {"--input", Path("big.txt"), "is larger than 4194304 bytes"},
      {"--answer", Path("big.txt"), "is larger than 4194304 bytes"},
      {"--input", Path("missing.txt"), "cannot be read"},
      {"--answer", Path("missing.txt"), "cannot be read"},
  };
  for (const TCase& c : cases) {
    TRun r = RunTool("play " + Path("catch.dat") + " --headless --fast --steps 1 " + c.option + " " + c.file);
    EXPECT_EQ(r.status, 2) << c.option << " " << c.file << "\n" << r.output;
    EXPECT_NE(r.output.find(c.file + "' " + c.fragment), std::string::npos) << r.output;
  }
  // A pipe is read as it comes: a writer waits (a bounded time) for the play
  // to open it.
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    for (int tries = 0; tries < 2000; ++tries) {
      int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        const char line[] = "1 key down left\n";
        EXPECT_EQ(write(fd, line, sizeof line - 1), ssize_t(sizeof line - 1));
        close(fd);
        return;
      }
      usleep(10000);
    }
    ADD_FAILURE() << "the play never opened the pipe";
  });
  TRun r = RunTool("play " + Path("catch.dat") + " --headless --fast --steps 1 --input " + fifo);
  writer.join();
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ToolSeed, DrawnSeedsStayInTheScramblingRange) {
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (int i = 0; i < 20000; ++i) {
    int32_t seed = Tool_RandomSeed();
    lowest = std::min(lowest, seed);
    highest = std::max(highest, seed);
  }
  EXPECT_GE(lowest, 1);
  EXPECT_LE(highest, 214748);
  EXPECT_LE(10000LL * highest, static_cast<long long>(INT32_MAX));
  // Drawn from the whole range, not from a corner of it.
  EXPECT_GT(highest - lowest, 100000);
}

// The scrambler multiplies the seed by positions up to 10,000: a seed the
// tool accepts keeps every product a signed 32-bit number.
TEST_F(ToolCommand, SeedsOutsideTheScramblingRangeAreRefused) {
  struct TCase {
    const char* seed;
    int status;
    int32_t stored;  // when built
  };
  const TCase cases[] = {
      {"0", 0, 0},          {"1", 0, 1},          {"214748", 0, 214748}, {"214749", 2, 0},
      {"1622173300", 2, 0}, {"2147483647", 2, 0}, {"2147483648", 2, 0},  {"-1", 2, 0},
  };
  for (const auto& c : cases) {
    std::string out = Path(std::string("seed_") + c.seed + ".dat");
    TRun r = RunTool("build -q " + Example() + " -o " + out + " --seed " + c.seed);
    EXPECT_EQ(r.status, c.status) << c.seed << "\n" << r.output;
    if (c.status == 0) {
      EXPECT_EQ(StoredSeed(out), c.stored) << c.seed;
    } else {
      std::string message = std::string("bad seed '") + c.seed +
                            "' (a number from 1 to 214748, or 0 to leave the data unscrambled)";
      EXPECT_NE(r.output.find(message), std::string::npos) << c.seed << "\n" << r.output;
      EXPECT_FALSE(fs::exists(out)) << c.seed;
    }
  }
}

TEST_F(ToolCommand, FailuresExitWithOne) {
  TRun r = RunTool("build " + Path("nowhere") + " -o " + Path("x.dat"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("is not a folder"), std::string::npos) << r.output;

  fs::create_directories(Path("broken"));
  std::ofstream(Path("broken/game.json")) << R"({"sprites": [{"name": "s", "image": "missing.png"}]})";
  r = RunTool("build " + Path("broken") + " -o " + Path("x.dat"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("game.json: sprites[0].image: file \"missing.png\" not found"), std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(Path("x.dat")));

  r = RunTool("info " + Path("missing.dat"));
  EXPECT_EQ(r.status, 1);
  std::ofstream(Path("short.dat")) << "too short";
  r = RunTool("unpack " + Path("short.dat") + " -o " + Path("out"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Not a valid tessaly file."), std::string::npos) << r.output;
}

TEST_F(ToolCommand, BuildInfoUnpackBuild) {
  TRun r = RunTool("build " + Example() + " -o " + Path("catch.dat") + " --seed 77");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(StoredSeed(Path("catch.dat")), 77);

  r = RunTool("info " + Path("catch.dat"));
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* f : {"game_id", "20471", "seed", "77", "scale_window", "spr_basket", "obj_fruit",
                        "rm_play", "16x16, 2 frames", "snd_catch"})
    EXPECT_NE(r.output.find(f), std::string::npos) << f << "\n" << r.output;

  r = RunTool("unpack " + Path("catch.dat") + " -o " + Path("project"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(Path("project/game.json")));
  EXPECT_NE(r.output.find("Loading sprites"), std::string::npos) << r.output;  // progress on stderr

  // A second unpack into the same folder is refused unless forced.
  r = RunTool("unpack -q " + Path("catch.dat") + " -o " + Path("project"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("not empty"), std::string::npos) << r.output;
  r = RunTool("unpack -q --force " + Path("catch.dat") + " -o " + Path("project"));
  EXPECT_EQ(r.status, 0) << r.output;

  r = RunTool("build -q " + Path("project") + " -o " + Path("again.dat") + " --seed 0");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(StoredSeed(Path("again.dat")), 0);
  TGameData a, b;
  ASSERT_TRUE(Tool_LoadGameData(Path("catch.dat"), a));
  ASSERT_TRUE(Tool_LoadGameData(Path("again.dat"), b));
  std::vector<std::string> diffs = Tool_CompareGames(a, b);
  EXPECT_TRUE(diffs.empty());
  for (const auto& d : diffs) ADD_FAILURE() << d;
}

TEST_F(ToolCommand, UnpackReadsAGameCarriedByAProgramFile) {
  ASSERT_EQ(RunTool("build -q " + Example() + " -o " + Path("catch.dat")).status, 0);
  // Anything before the game data is ignored, as in a runner with a game appended.
  std::fstream f(Path("catch.dat"), std::ios::in | std::ios::out | std::ios::binary);
  f.write(
      "\x7F"
      "ELF some program bytes",
      23);
  f.close();
  TRun r = RunTool("unpack -q " + Path("catch.dat") + " -o " + Path("p"));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(Path("p/rooms/rm_play.json")));
}

TEST_F(ToolCommand, InfoFunctionsListsWhatIsNotProvidedYet) {
  TRun r = RunTool("info --functions");
  ASSERT_EQ(r.status, 0) << r.output;
  Functions_RegisterAll();
  std::vector<std::string> missing = Function_Missing();
  // The count line agrees with the registry, and every missing name is listed
  // on a line of its own while a provided one is not.
  EXPECT_NE(r.output.find(std::to_string(missing.size()) + " of " + std::to_string(Function_ListCount()) +
                          " built-in functions"),
            std::string::npos)
      << r.output;
  for (const auto& name : missing) EXPECT_NE(r.output.find("\n  " + name + "\n"), std::string::npos) << name;
  EXPECT_EQ(r.output.find("\n  string_length\n"), std::string::npos);
  EXPECT_NE(r.output.find("0 of " + std::to_string(BuiltinVar_Count()) + " built-in variables"),
            std::string::npos)
      << r.output;
}

TEST_F(ToolCommand, AnInterruptEndsTheGameTidily) {
  ASSERT_EQ(RunTool("build -q " + Example() + " -o " + Path("catch.dat")).status, 0);
  const std::string temp = Path("temp");
  fs::create_directories(temp);
  pid_t pid = StartPlay(Path("catch.dat"), temp);
  ASSERT_GE(pid, 0);
  // Wait until the run has made its temporary directory, then interrupt it.
  for (int i = 0; i < 500 && fs::is_empty(temp); ++i) usleep(10000);
  EXPECT_FALSE(fs::is_empty(temp));
  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of ending the game";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::is_empty(temp)) << "the temporary directory was left behind";
}

// However a run is ended from outside, nothing of it stays behind: a game
// stuck inside one step gets a short grace after the first signal, a second
// signal cuts even that short, and a hang-up is taken like an interrupt.
TEST_F(ToolCommand, EveryStopSignalEndsTheRunAndRemovesItsFiles) {
  struct TCase {
    const char* name;
    bool stuck;  // the create event never ends
    int signal;
    int signals;  // how many are sent, 50 ms apart
    int status;   // the exit status expected
  };
  const TCase cases[] = {
      {"stuck, one terminate", true, SIGTERM, 1, 128 + SIGTERM},
      {"stuck, two interrupts", true, SIGINT, 2, 128 + SIGINT},
      {"stuck, one hang-up", true, SIGHUP, 1, 128 + SIGHUP},
      {"playing, one hang-up", false, SIGHUP, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string project = Path(std::string("project_") + (c.stuck ? "stuck" : "plays"));
    fs::create_directories(project + "/objects");
    fs::create_directories(project + "/rooms");
    std::ofstream(project + "/game.json")
        << R"({"game_id": 7, "objects": ["objects/obj_a.json"], "rooms": ["rooms/rm_a.json"]})";
    std::ofstream(project + "/objects/obj_a.json")
        << (c.stuck ? R"({"events": {"create": ["while (true) {}"]}})"
                    : R"({"events": {"step": ["x += 1;"]}})");
    std::ofstream(project + "/rooms/rm_a.json") << R"({"instances": [{"object": "obj_a", "x": 0, "y": 0}]})";
    const std::string game = project + ".dat";
    ASSERT_EQ(RunTool("build -q " + project + " -o " + game).status, 0);
    const std::string temp = Path("temp");
    fs::remove_all(temp);
    fs::create_directories(temp);
    pid_t pid = StartPlay(game, temp);
    ASSERT_GE(pid, 0);
    for (int i = 0; i < 500 && fs::is_empty(temp); ++i) usleep(10000);
    EXPECT_FALSE(fs::is_empty(temp));
    usleep(100000);  // well inside play (or the endless step)
    for (int k = 0; k < c.signals; ++k) {
      kill(pid, c.signal);
      usleep(50000);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_TRUE(fs::is_empty(temp)) << "the temporary directory was left behind";
  }
}

// Memory running out in the middle of play is a fault like any other: the
// general message, a failing status, and nothing left in the temporary
// directory. (An address-sanitised build cannot run under a memory limit.)
TEST_F(ToolCommand, RunningOutOfMemoryEndsTheRunTidily) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-sanitised builds need more address space than the limit leaves";
#endif
  const std::string project = Path("project_hungry");
  fs::create_directories(project + "/objects");
  fs::create_directories(project + "/rooms");
  std::ofstream(project + "/game.json")
      << R"({"game_id": 8, "objects": ["objects/obj_a.json"], "rooms": ["rooms/rm_a.json"]})";
  std::ofstream(project + "/objects/obj_a.json")
      << R"({"events": {"create": ["s = string_repeat('x', 4000); for (i = 0; i < 32000; i += 1) for (j = 0; j < 32000; j += 1) a[i, j] = s + string(j);"]}})";
  std::ofstream(project + "/rooms/rm_a.json") << R"({"instances": [{"object": "obj_a", "x": 0, "y": 0}]})";
  const std::string game = project + ".dat";
  ASSERT_EQ(RunTool("build -q " + project + " -o " + game).status, 0);
  const std::string temp = Path("temp");
  const std::string errors = Path("stderr.txt");
  fs::create_directories(temp);
  pid_t pid = StartPlay(game, temp, {"--fast", "--steps", "10"}, errors, rlim_t(1) << 30);
  ASSERT_GE(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(errors);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Unexpected error occured when running the game."), std::string::npos) << text;
  EXPECT_TRUE(fs::is_empty(temp)) << "the temporary directory was left behind";
}
