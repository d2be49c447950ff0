// tessaly play: plays a game file, with options for testing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Script_Main.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Platform/Platform_Audio.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sound/Sound_WaveFile.h"
#include "Files/Support/Support_Error.h"
#include "Files/Support/Support_File.h"
#include "Files/Support/Support_Picture.h"
#include "Files/Windows/Forms_Answer.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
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
    "  --input FILE feed the events of FILE, one a line: STEP EVENT [VALUES],\n"
    "               STEP from 1 (key down NAME|CODE, key up NAME|CODE, char TEXT,\n"
    "               mouse move X Y, mouse down|up left|right|middle, close,\n"
    "               focus lost|gained); plays headless\n"
    "  --steps N    end the game after N steps\n"
    "  --seed N     use a fixed random seed instead of the clock\n"
    "  --fast       do not wait between frames (headless: game time still\n"
    "               advances by each frame's budget)\n"
    "  --answer FILE answer the runner's own windows (messages, questions, the\n"
    "               highscore table, choosers, menus) in the order they open, one\n"
    "               line each: button N, text STRING, number X, color R G B,\n"
    "               file PATH, menu N, cancel; windows are then never shown, and\n"
    "               take their defaults once the file runs out\n"
    "  --trace      also print every debug message and every reported error on stdout\n"
    "  --progress   show the loading steps on stderr\n"
    "  --screenshot FILE.png       write the last presented frame (back-buffer size)\n"
    "  --screenshot-every N DIR    write every Nth presented frame as DIR/frame_NNNNNN.png\n"
    "                              (DIR is made when missing)\n"
    "  --record-audio FILE.wav     write the wave sounds as mixed on the game clock; plays headless\n"
    "  -h, --help   show this help\n";

// Base-10 parse that accepts only when strtol consumed the whole text and at least one character:
// "12" passes, while "12x" and "" fail.
bool ParseCount(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == 0 && end != text;
}

// Counts only the filled slots, since a resource table can hold null entries in some of its
// positions.
template <class T>
int CountOf(const TResourceTable<T>& t) {
  int n = 0;
  for (const auto& item : t.items) n += item != nullptr;
  return n;
}

// On stderr: standard output carries only what the game itself prints
// (the trace), so that it can be compared from run to run.
void ReportLoaded(const std::string& path) {
  // Handed to Runner_Run as the callback it calls after loading, so it reads the runner's global
  // tables.
  std::fprintf(stderr, "Loaded %s (game id %d%s)\n", path.c_str(), Game.gameId,
               Game.debugMode ? ", debug" : "");
  std::fprintf(stderr, "  %d sprites, %d backgrounds, %d sounds, %d paths, %d scripts, %d data files,\n",
               CountOf(Sprites), CountOf(Backgrounds), CountOf(Sounds), CountOf(Paths), CountOf(Scripts),
               CountOf(DataFiles));
  std::fprintf(stderr, "  %d time lines, %d objects, %d rooms; first room: %s\n", CountOf(TimeLines),
               CountOf(Objects), CountOf(Rooms),
               RoomOrder.empty() ? "<none>" : Rooms.Name(RoomOrder.front()).c_str());
}
// Screenshots: the last presented frame is kept, and every Nth is written.
struct TShots {
  // When set, each presented frame replaces kept, and the final one is written at the end of the
  // run.
  std::string last;  // file for the last frame ("" none)
  // Write every Nth frame into dir; 0 turns this off.
  long every = 0;
  std::string dir;
  // The count of presented frames since the play began, so the first frame is 1.
  int64_t frames = 0;
  // Holds a frame only when last is set; otherwise no frame is kept after each hook call.
  CBitmap24 kept;
  // Stops further writes, and makes a run that would end with 0 end with 1.
  bool failed = false;  // a frame could not be written: the run ends
} g_shots;

// False when encoding yields no bytes or when the write fails; the file is replaced if it exists.
bool WritePng(const std::string& path, const CBitmap24& bm) {
  std::vector<uint8_t> png = Picture_EncodePng(bm);
  return !png.empty() && File_WriteReplacing(path, png);
}

// The display's frame hook. With every = 3, frames 3, 6 and 9 are written as frame_000003.png and
// so on; after the first failed write it writes no more and asks the game to end.
void KeepFrame(const DDSurface& screen) {
  ++g_shots.frames;
  CBitmap24 frame = screen.GetBitmap(TRect{0, 0, screen.Width(), screen.Height()});
  if (g_shots.every > 0 && g_shots.frames % g_shots.every == 0) {
    char name[32];
    // "/frame_" with at least six digits and ".png" fits the 32-byte buffer even for very large
    // counts.
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(g_shots.frames));
    if (!g_shots.failed && !WritePng(g_shots.dir + name, frame)) {
      std::fprintf(stderr, "tessaly play: cannot write %s%s; the game ends\n", g_shots.dir.c_str(), name);
      g_shots.failed = true;
      Game.request = kRequestEnd;
    }
  }
  // Moved, not copied, and only when a last-frame screenshot was asked for.
  if (!g_shots.last.empty()) g_shots.kept = std::move(frame);
}

// The options that take values, and what they take.
struct TValueOption {
  const char* name;
  int count;
  const char* what;
};
constexpr TValueOption kValueOptions[] = {
    {"--input", 1, "a file name"},
    {"--answer", 1, "a file name"},
    {"--record-audio", 1, "a file name"},
    {"--screenshot", 1, "a file name"},
    {"--screenshot-every", 2, "a count and a folder"},
    {"--steps", 1, "a number"},
    {"--seed", 1, "a number"},
};

// False (after saying so) when the option at i takes more values than follow.
bool ValuesFollow(const std::string& option, int i, int argc) {
  for (const TValueOption& o : kValueOptions) {
    if (option != o.name) continue;
    if (i + o.count < argc) return true;
    std::fprintf(stderr, "tessaly play: %s needs %s\n", o.name, o.what);
    return false;
  }
  return true;
}

// Reads the file with a size limit and parses it into scripted events; each failure is reported on
// stderr, naming the file.
bool ReadInput(const std::string& path, std::vector<TScriptedEvent>& events) {
  std::string text, problem;
  if (!File_ReadScript(path, kScriptFileLimit, text, problem)) {
    std::fprintf(stderr, "tessaly play: the input script '%s' %s\n", path.c_str(), problem.c_str());
    return false;
  }
  std::string error;
  if (!Platform_ParseInputScript(text, events, error)) {
    std::fprintf(stderr, "tessaly play: %s, %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}
}  // namespace

// Parses the options, prepares the platform, functions and random seed, runs the game, then writes
// the audio and screenshot files. A zero status becomes 1 when any of those outputs fails.
int Tool_Play(int argc, char** argv) {
  // A play starts from nothing that an earlier one in the same process left:
  // no frames kept, no scripted answers.
  g_shots = TShots();
  Answers_Reset();
  TPlayOptions options;
  std::string file;
  std::vector<std::string> gameArgs;
  bool progress = false;
  std::string inputFile;
  std::string recordAudio;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    long n = 0;
    // Checked before the branches below, so every argv[++i] they read is in range.
    if (!ValuesFollow(a, i, argc)) return 2;
    if (a == "-h" || a == "--help") {
      std::fputs(kPlayHelp, stdout);
      return 0;
    } else if (a == "--") {
      // Everything after "--" goes to the game, even words that start with '-'.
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
      // Scripted input and audio recording both turn on headless play, since only the headless
      // backend takes them.
      inputFile = argv[++i];
      options.headless = true;
    } else if (a == "--answer") {
      std::string error;
      // The answers file is read at once, while parsing, and a bad one stops the play with status
      // 2.
      if (!Answers_Load(argv[++i], error)) {
        std::fprintf(stderr, "tessaly play: %s\n", error.c_str());
        return 2;
      }
    } else if (a == "--record-audio") {
      recordAudio = argv[++i];
      options.headless = true;
    } else if (a == "--screenshot") {
      g_shots.last = argv[++i];
    } else if (a == "--screenshot-every") {
      // Takes two values: the count first, then the folder.
      if (!ParseCount(argv[++i], n) || n < 1) {
        std::fprintf(stderr, "tessaly play: --screenshot-every needs a count above 0, not '%s'\n", argv[i]);
        return 2;
      }
      g_shots.every = n;
      g_shots.dir = argv[++i];
    } else if (a == "--steps" || a == "--seed") {
      // --steps rejects negative numbers; --seed takes any whole number, cast to 32 bits unsigned
      // when it is used.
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
    std::fprintf(stderr, "tessaly play: no game file was given: name the game file to play\n\n%s", kPlayHelp);
    return 2;
  }
  // The folder is made before the game starts, so the first frame write does not fail for want of
  // it.
  if (g_shots.every > 0 && !File_MakeDirectories(g_shots.dir)) {
    std::fprintf(stderr, "tessaly play: cannot make the folder '%s' for the screenshots\n",
                 g_shots.dir.c_str());
    return 2;
  }
  // Said here, before anything starts: the runner would only show that it
  // cannot open the game file.
  if (TReadCheck check = File_CheckReadable(file); check.problem != TReadProblem::None) {
    std::fprintf(stderr, "tessaly play: cannot play '%s': %s\n", file.c_str(), check.reason.c_str());
    return 1;
  }
  std::vector<TScriptedEvent> input;
  // The input script is read before the platform starts, so a bad script stops the play before
  // anything opens.
  if (!inputFile.empty() && !ReadInput(inputFile, input)) return 2;
  // Signals go to a thread of their own, set up before the platform may
  // start threads; the backend is chosen once, before anything can show a box.
  Process_InstallStopSignals();
  Platform_Start(Platform_Choose(options.headless));
  // Only a headless backend exists to take the queued events; a windowed one leaves the input
  // unused.
  if (CPlatformHeadless* headless = Platform_Headless()) headless->SetInput(std::move(input));
  // The headless backend keeps what is queued once its audio is open.
  if (!recordAudio.empty()) Platform().OpenAudio(TAudioFormat{kAudioRate, kAudioChannels});
  if (progress) Platform_SetProgressEcho(Tool_EchoProgress);
  // Before loading, so that errors of preparing the game are traced too.
  Runner_SetTrace(options.trace);
  // The game file comes first in the game's command line, ahead of the arguments given after "--".
  gameArgs.insert(gameArgs.begin(), file);
  Process_SetCommandLine(gameArgs);
  // A non-empty string lists the problems found while registering the functions; the play then
  // stops with status 1.
  if (std::string problems = Functions_RegisterAll(); !problems.empty()) {
    std::fprintf(stderr, "tessaly play: %s\n", problems.c_str());
    return 1;
  }
  if (options.hasSeed) Random_FixSeed(static_cast<uint32_t>(options.seed));
  Random_Randomize();
  // The hook is set only when some screenshot was asked for, and it is cleared right after the
  // run, since it writes through the global g_shots.
  if (!g_shots.last.empty() || g_shots.every > 0) Display_SetFrameHook(KeepFrame);
  int status = Runner_Run(file, options, ReportLoaded);
  Display_SetFrameHook(nullptr);
  // Each output failure turns only a zero status into 1; a status the runner already gave is kept.
  if (g_shots.failed && status == 0) status = 1;
  if (CPlatformHeadless* headless = Platform_Headless(); headless && !recordAudio.empty()) {
    Sounds_Poll();  // up to where the game clock stopped
    const std::vector<int16_t>& kept = headless->KeptAudio();
    if (!File_WriteReplacing(recordAudio,
                             Wave_Encode(kept.data(), kept.size(), kAudioChannels, kAudioRate))) {
      std::fprintf(stderr, "tessaly play: cannot write the recorded audio '%s'\n", recordAudio.c_str());
      if (status == 0) status = 1;
    }
  }
  // Written after the run from the last kept frame; when no frame was ever presented, that is
  // reported as a failure.
  if (!g_shots.last.empty()) {
    if (g_shots.kept.Empty()) {
      std::fprintf(stderr, "tessaly play: no frame was presented, so there is no screenshot\n");
      if (status == 0) status = 1;
    } else if (!WritePng(g_shots.last, g_shots.kept)) {
      std::fprintf(stderr, "tessaly play: cannot write the screenshot '%s'\n", g_shots.last.c_str());
      if (status == 0) status = 1;
    }
  }
  return status;
}
