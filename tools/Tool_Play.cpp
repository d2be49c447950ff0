// tessaly play: plays a game file, with options for testing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Script_Main.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Graphics/Background_Main.h"
#include "Files/Graphics/Sprite_Main.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Global.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_File.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Form.h"
#include "Runner_Play.h"
#include "Tool_Commands.h"
#include "Tool_Common.h"

namespace {
const char* kPlayHelp =
    "usage: tessaly play FILE [options] [-- game arguments]\n"
    "\n"
    "Plays a game file. The game sees the arguments after '--' as its command line.\n"
    "\n"
    "options:\n"
    "  --headless   no window and no sound (automatic when there is no display)\n"
    "  --input FILE feed the events of FILE, one a line: STEP EVENT [VALUES]\n"
    "               (key_down CODE, key_up CODE, mouse_move X Y, mouse_down B,\n"
    "               mouse_up B, focus_gained, focus_lost, quit); plays headless\n"
    "  --steps N    end the game after N steps\n"
    "  --seed N     use a fixed random seed instead of the clock\n"
    "  --fast       do not wait between frames (headless: game time still\n"
    "               advances by each frame's budget)\n"
    "  --trace      also print every debug message and every reported error on stdout\n"
    "  --progress   show the loading steps on stderr\n"
    "  -h, --help   show this help\n";

bool ParseCount(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == 0 && end != text;
}

template <class T>
int CountOf(const TResourceTable<T>& t) {
  int n = 0;
  for (const auto& item : t.items) n += item != nullptr;
  return n;
}

// On stderr: standard output carries only what the game itself prints
// (the trace), so that it can be compared from run to run.
void ReportLoaded(const std::string& path) {
  std::fprintf(stderr, "Loaded %s (game id %d%s)\n", path.c_str(), Game.gameId,
               Game.debugMode ? ", debug" : "");
  std::fprintf(stderr, "  %d sprites, %d backgrounds, %d sounds, %d paths, %d scripts, %d data files,\n",
               CountOf(Sprites), CountOf(Backgrounds), CountOf(Sounds), CountOf(Paths), CountOf(Scripts),
               CountOf(DataFiles));
  std::fprintf(stderr, "  %d time lines, %d objects, %d rooms; first room: %s\n", CountOf(TimeLines),
               CountOf(Objects), CountOf(Rooms),
               RoomOrder.empty() ? "<none>" : Rooms.Name(RoomOrder.front()).c_str());
}
bool ReadInput(const std::string& path, std::vector<TScriptedEvent>& events) {
  std::vector<uint8_t> bytes;
  if (!File_ReadAll(path, bytes)) {
    std::fprintf(stderr, "tessaly play: cannot read the input script '%s'\n", path.c_str());
    return false;
  }
  std::string error;
  if (!Platform_ParseInputScript(std::string(bytes.begin(), bytes.end()), events, error)) {
    std::fprintf(stderr, "tessaly play: %s, %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}
}  // namespace

int Tool_Play(int argc, char** argv) {
  TPlayOptions options;
  std::string file;
  std::vector<std::string> gameArgs;
  bool progress = false;
  std::string inputFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    long n = 0;
    if (a == "-h" || a == "--help") {
      std::fputs(kPlayHelp, stdout);
      return 0;
    } else if (a == "--") {
      gameArgs.assign(argv + i + 1, argv + argc);
      break;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--fast") {
      options.fast = true;
    } else if (a == "--trace") {
      options.trace = true;
    } else if (a == "--progress") {
      progress = true;
    } else if (a == "--input") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tessaly play: --input needs a file name\n");
        return 2;
      }
      inputFile = argv[++i];
      options.headless = true;
    } else if ((a == "--steps" || a == "--seed") && i + 1 < argc) {
      if (!ParseCount(argv[++i], n) || (a == "--steps" && n < 0)) {
        std::fprintf(stderr, "tessaly play: %s needs a whole number, not '%s'\n", a.c_str(), argv[i]);
        return 2;
      }
      if (a == "--steps")
        options.steps = n;
      else {
        options.hasSeed = true;
        options.seed = n;
      }
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "tessaly play: unknown option '%s'\n%s", a.c_str(), kPlayHelp);
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      std::fprintf(stderr, "tessaly play: only one game file can be played\n");
      return 2;
    }
  }
  if (file.empty()) {
    std::fputs(kPlayHelp, stderr);
    return 2;
  }
  std::vector<TScriptedEvent> input;
  if (!inputFile.empty() && !ReadInput(inputFile, input)) return 2;
  // Signals go to a thread of their own, set up before the platform may
  // start threads; the backend is chosen once, before anything can show a box.
  Process_InstallStopSignals();
  Platform_Start(Platform_Choose(options.headless));
  if (CPlatformHeadless* headless = Platform_Headless()) headless->SetInput(std::move(input));
  if (progress) Platform_SetProgressEcho(Tool_EchoProgress);
  // Before loading, so that errors of preparing the game are traced too.
  Runner_SetTrace(options.trace);
  gameArgs.insert(gameArgs.begin(), file);
  Process_SetCommandLine(gameArgs);
  if (std::string problems = Functions_RegisterAll(); !problems.empty()) {
    std::fprintf(stderr, "tessaly play: %s\n", problems.c_str());
    return 1;
  }
  if (options.hasSeed) Random_FixSeed(static_cast<uint32_t>(options.seed));
  Random_Randomize();
  return Runner_Run(file, options, ReportLoaded);
}
