// Shipping a game as one program: the runner finds the game data carried at
// the end of its own program file, `tessaly pack` writes such a program, and
// a game file that cannot be read is reported with its path and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Files/Platform/Platform_File.h"
#include "Runner_Form.h"
#include "TestGame.h"
#include "Tool_Project.h"

namespace fs = std::filesystem;

namespace {
using TRun = TCommandRun;  // standard output and standard error together

// Runs a shell command line in folder, with no display, no sound device, and
// the user's data and temporary files kept in scratch; killed after a minute.
TRun RunIn(const TScratchDir& scratch, const std::string& folder, const std::string& command) {
  // Both folders must exist before the command points XDG_DATA_HOME and TEMP at them.
  fs::create_directories(scratch / "data");
  fs::create_directories(scratch / "temp");
  // The command runs from folder with dummy SDL video and audio drivers; timeout sends SIGKILL
  // after 60 seconds, and 2>&1 merges standard error into the output.
  std::string line = "cd '" + folder + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                     (scratch / "data") + "' TEMP='" + (scratch / "temp") + "' timeout -s KILL 60 " +
                     command + " 2>&1";
  return TestGame_RunCommand(line);
}

TRun Tool(const TScratchDir& scratch, const std::string& args) {
  // Runs the tessaly tool with args from the scratch folder itself.
  return RunIn(scratch, scratch.Path(), std::string(TESSALY_TOOL) + " " + args);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under root by its relative name, with its content.
std::map<std::string, std::string> Tree(const std::string& root) {
  // The map keeps relative names sorted, so two trees compare equal only when the names and every
  // file's bytes match.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadText(e.path());
  return files;
}

// Writes a project of one object whose create event runs code (without
// double quotes or backslashes), in a room of its own, and builds it into
// game.dat in the scratch folder.
std::string BuildGame(const TScratchDir& scratch, const std::string& code) {
  // The code sits inside a JSON string, so a double quote or backslash in it would end or escape
  // that string.
  fs::create_directories(scratch / "project");
  std::ofstream(scratch / "project/game.json")
      << R"({"objects": [{"name": "obj", "events": {"create": [")" << code
      << R"("]}}], "rooms": [{"name": "rm", "instances": [{"object": "obj"}]}]})";
  // The fixed seed 77 is what the info test later finds in the game's details.
  TRun r = Tool(scratch, "build -q project -o game.dat --seed 77");
  EXPECT_EQ(r.status, 0) << r.output;
  // The path is returned even when the build fails; that failure is already recorded.
  return scratch / "game.dat";
}

// The game writes a file in its working folder and ends.
const char* const kLeavesAMark =
    "file_open_write('played.txt'); file_write_string('played'); file_close(); game_end();";

// ---- the runner's side ----

std::vector<uint8_t> Carried(const std::vector<uint8_t>& program, const std::vector<uint8_t>& gameFile) {
  // The program is followed by the game file from kGameDataOffset on, and then by a trailer that
  // records that length.
  std::vector<uint8_t> out = program;
  out.insert(out.end(), gameFile.begin() + kGameDataOffset, gameFile.end());
  // The length is the game file's size minus kGameDataOffset, the number of bytes just appended.
  std::vector<uint8_t> trailer = Runner_CarriedGameTrailer(gameFile.size() - kGameDataOffset);
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}

TEST(CarriedGame, LoadsAsTheGameFileBehindAProgramOfAnySize) {
  TScratchDir dir;
  const std::vector<uint8_t> gameFile = TestGame_Bytes();
  TGameData plain;
  ASSERT_TRUE(Tool_LoadGameData(dir.Write("game.dat", gameFile), plain));
  // Shorter than the fixed offset, and longer, as the runner is.
  for (size_t programSize : {size_t(0), size_t(1000), kGameDataOffset + 4321}) {
    // The program sizes are 0, 1000, and 4321 bytes past kGameDataOffset.
    SCOPED_TRACE(programSize);
    std::vector<uint8_t> program(programSize);
    // The program bytes follow a changing pattern, not one repeated value.
    for (size_t i = 0; i < programSize; ++i) program[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::string path = dir.Write("program", Carried(program, gameFile));
    TCarriedGame found;
    ASSERT_TRUE(Runner_FindCarriedGame(path, found));
    // start is where the carried data begins, right after the program.
    EXPECT_EQ(found.start, programSize);
    EXPECT_EQ(found.length, gameFile.size() - kGameDataOffset);
    TGameData carried;
    ASSERT_TRUE(Tool_LoadGameData(path, carried));
    // An empty list means the carried game loads the same as the plain file.
    EXPECT_EQ(Tool_CompareGames(plain, carried), std::vector<std::string>());
  }
}

TEST(CarriedGame, ABrokenTrailerIsReadAsAPlainFile) {
  TScratchDir dir;
  const std::vector<uint8_t> file = Carried(std::vector<uint8_t>(1000, 0x5a), TestGame_Bytes());
  // The trailer's last 8 bytes hold the length, and the magic lies before them at 16 bytes from
  // the end.
  const size_t lengthAt = file.size() - 8;
  struct TCase {
    const char* name;
    size_t at;
    uint8_t value;
  };
  const TCase cases[] = {
      {"wrong magic", file.size() - 16, 't'},
      {"length beyond the file", lengthAt + 3, 0x01},
      {"length zero", lengthAt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> broken = file;
    // One byte is changed per case; setting a higher byte of the length makes it larger than the
    // file.
    broken[c.at] = c.value;
    // The zero case clears all 8 length bytes, not only the first.
    if (std::string(c.name) == "length zero") std::fill(broken.begin() + lengthAt, broken.end(), 0);
    const std::string path = dir.Write("broken", broken);
    TCarriedGame found;
    EXPECT_FALSE(Runner_FindCarriedGame(path, found));
    TMessageCapture capture;
    // With no trailer found, the file is read as a plain game file and fails with the loader's
    // generic message.
    EXPECT_FALSE(Runner_LoadGame(path));
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Not a valid tessaly file."});
  }
}

// ---- a game file that cannot be read ----

struct TUnreadable {
  const char* name;
  std::string path;
  TReadProblem problem;
  const char* reason;
};

std::vector<TUnreadable> UnreadableCases(const TScratchDir& dir) {
  // file.dat also serves as a folder name in the path of the under-a-file case, which must read as
  // missing.
  dir.Write("file.dat", {1, 2, 3});
  fs::create_directories(dir / "folder");
  std::vector<TUnreadable> cases = {
      {"missing", dir / "missing.dat", TReadProblem::Missing, "there is no such file"},
      {"under a file", dir / "file.dat/inner.dat", TReadProblem::Missing, "there is no such file"},
      {"a folder", dir / "folder", TReadProblem::Folder, "it is a folder, not a file"},
  };
  // Permissions do not bind the superuser.
  if (geteuid() != 0) {
    const std::string locked = dir.Write("locked.dat", {1, 2, 3});
    // Mode 0 takes away every permission; the superuser can still read the file, so this case is
    // skipped when running as root.
    chmod(locked.c_str(), 0);
    cases.push_back({"no permission", locked, TReadProblem::NoPermission, "permission to read it is denied"});
  }
  return cases;
}

TEST(UnreadableGameFile, TheCheckTellsWhy) {
  TScratchDir dir;
  for (const auto& c : UnreadableCases(dir)) {
    TReadCheck check = File_CheckReadable(c.path);
    EXPECT_EQ(check.problem, c.problem) << c.name;
    EXPECT_EQ(check.reason, c.reason) << c.name;
  }
  // A readable file reports no problem.
  EXPECT_EQ(File_CheckReadable(dir / "file.dat").problem, TReadProblem::None);
  // A pipe is refused without waiting for a writer.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  TReadCheck pipe = File_CheckReadable(dir / "pipe");
  EXPECT_EQ(pipe.problem, TReadProblem::Other);
  EXPECT_EQ(pipe.reason, "it is not a regular file");
}

TEST(UnreadableGameFile, TheLoaderNamesThePathAndTheReason) {
  TScratchDir dir;
  for (const auto& c : UnreadableCases(dir)) {
    SCOPED_TRACE(c.name);
    TMessageCapture capture;
    // The player gets the short message while standard error gets the path and the reason, so both
    // are captured.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Runner_LoadGame(c.path));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Cannot open the game file."});
    EXPECT_EQ(err, "tessaly: the game file '" + c.path + "' cannot be read: " + c.reason + "\n");
  }
}

TEST(UnreadableGameFile, PlaySaysSoBeforeStartingTheGame) {
  TScratchDir dir;
  for (const auto& c : UnreadableCases(dir)) {
    SCOPED_TRACE(c.name);
    // An unreadable path fails before any game step runs.
    TRun r = Tool(dir, "play '" + c.path + "' --headless --steps 1");
    EXPECT_EQ(r.status, 1);
    // The failure gives exit status 1 and one line naming the path and the reason.
    EXPECT_EQ(r.output, "tessaly play: cannot play '" + c.path + "': " + c.reason + "\n");
  }
}

// ---- tessaly pack and the packed program ----

class ToolPack : public ::testing::Test {
 protected:
  // A scratch folder that could not be made fails every test of the fixture early.
  void SetUp() override { ASSERT_FALSE(dir_.Path().empty()); }
  TScratchDir dir_;
};

TEST_F(ToolPack, APackedProgramPlaysWithNoGameFileBesideIt) {
  BuildGame(dir_, kLeavesAMark);
  // The ship folder does not exist yet, so the first pack fails; pack does not create the output
  // folder.
  TRun r = Tool(dir_, "pack game.dat -o ship/catch");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write 'ship/catch'"), std::string::npos) << r.output;
  fs::create_directories(dir_ / "ship");
  r = Tool(dir_, "pack game.dat -o ship/catch");
  ASSERT_EQ(r.status, 0) << r.output;
  struct stat st {};
  ASSERT_EQ(stat((dir_ / "ship/catch").c_str(), &st), 0);
  // The packed program is written with mode 0755, so it can be run directly.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // The packed program is the runner with the game carried after it, so it is larger than the
  // runner.
  EXPECT_GT(fs::file_size(dir_ / "ship/catch"), fs::file_size(TESSALY_RUNNER));

  fs::create_directories(dir_ / "elsewhere");
  // It runs from a folder that holds no game file; the game then writes played.txt in that folder.
  r = RunIn(dir_, dir_ / "elsewhere", "'" + (dir_ / "ship/catch") + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(ReadText(dir_ / "elsewhere/played.txt"), "played");
}

TEST_F(ToolPack, InfoAndUnpackReadThePackedProgramAsTheGameFile) {
  const std::string game = BuildGame(dir_, kLeavesAMark);
  ASSERT_EQ(Tool(dir_, "pack -q game.dat -o packed").status, 0);
  TRun plain = Tool(dir_, "info game.dat");
  TRun packed = Tool(dir_, "info packed");
  ASSERT_EQ(plain.status, 0) << plain.output;
  ASSERT_EQ(packed.status, 0) << packed.output;
  // The first line names the file; the rest, the seed too, is the game's.
  auto rest = [](const std::string& s) { return s.substr(s.find('\n')); };
  EXPECT_EQ(rest(packed.output), rest(plain.output));
  // The seed line is two spaces, "seed", 22 spaces, then " 77".
  EXPECT_NE(plain.output.find("\n  seed" + std::string(22, ' ') + " 77\n"), std::string::npos)
      << plain.output;

  ASSERT_EQ(Tool(dir_, "unpack -q game.dat -o from-game").status, 0);
  ASSERT_EQ(Tool(dir_, "unpack -q packed -o from-program").status, 0);
  EXPECT_FALSE(Tree(dir_ / "from-game").empty());
  // Unpacking the packed program gives the same files as unpacking the plain game.
  EXPECT_EQ(Tree(dir_ / "from-program"), Tree(dir_ / "from-game"));
}

TEST_F(ToolPack, RefusesAGameThatDoesNotLoad) {
  dir_.Write("short.dat", std::vector<uint8_t>(100, 1));
  std::vector<uint8_t> wrongMagic = TestGame_Bytes();
  // Writing 7 at kGameDataOffset keeps the file's length but makes the loader refuse it with the
  // second message.
  TestGame_PutInt(wrongMagic, kGameDataOffset, 7);
  dir_.Write("wrong.dat", wrongMagic);
  fs::create_directories(dir_ / "folder");
  const std::pair<const char*, const char*> cases[] = {
      {"short.dat", "Not a valid tessaly file."},
      {"wrong.dat", "Not a valid tessaly 5 game."},
      {"missing.dat", "cannot read the game file 'missing.dat': there is no such file"},
      {"folder", "cannot read the game file 'folder': it is a folder, not a file"},
  };
  // Each refusal exits with status 1, prints the reason, and leaves no out file.
  for (const auto& [game, says] : cases) {
    TRun r = Tool(dir_, std::string("pack ") + game + " -o out");
    EXPECT_EQ(r.status, 1) << game;
    EXPECT_NE(r.output.find(says), std::string::npos) << game << "\n" << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "out")) << game;
  }
  // A valid game with a runner that does not exist is refused the same way.
  TRun r = Tool(dir_, "pack " + BuildGame(dir_, kLeavesAMark) + " -o out --runner missing-runner");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("cannot read the runner 'missing-runner': there is no such file"),
            std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

TEST_F(ToolPack, WarnsAboutTheLibrariesAndFilesTheGameNeedsBesideIt) {
  // A literal library name, a computed one, two literal file names given to loaders, and a string
  // that only looks like a library name.
  BuildGame(dir_,
            "first = external_define('helper.dll', 'twice', dll_cdecl, ty_real, 1, ty_real);"
            "second = external_define0(working_directory + 'computed.dll', 'f', ty_real);"
            "spr = sprite_add('pics/extra.png', 1, false, false, false, false, 0, 0);"
            "sound_replace(0, 'jingle.wav', 0, false, false);"
            "str = 'not_a_library.dll';");
  TRun r = Tool(dir_, "pack game.dat -o packed");
  // Warnings do not stop the pack.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir_ / "packed"));
  EXPECT_NE(r.output.find("warning: the game uses the library 'helper.dll' (external_define)"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("warning: the game opens the file 'pics/extra.png' by name"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("warning: the game opens the file 'jingle.wav' by name"), std::string::npos)
      << r.output;
  // Names the code does not write out, and strings that name nothing read.
  EXPECT_EQ(r.output.find("computed.dll"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("not_a_library"), std::string::npos) << r.output;
}

TEST_F(ToolPack, ARunnerWithNoGameSaysHowToPlayOne) {
  fs::create_directories(dir_ / "empty");
  // The runner itself starts in an empty folder, with no game carried and none beside it.
  TRun r = RunIn(dir_, dir_ / "empty", TESSALY_RUNNER);
  EXPECT_NE(r.status, 0);
  const size_t loader = r.output.find("Not a valid tessaly 5 game.");
  const size_t hint = r.output.find("tessaly: no game was found");
  ASSERT_NE(loader, std::string::npos) << r.output;
  ASSERT_NE(hint, std::string::npos) << r.output;
  // The loader's message comes first and the hint after it.
  EXPECT_LT(loader, hint);
  // The play command is searched for from the hint on, so it must be part of the hint.
  EXPECT_NE(r.output.find("'tessaly play GAME'", hint), std::string::npos) << r.output;
}
}  // namespace
