// Playing a prepared game until it ends, and the run around it.
#include "Runner_Play.h"

#include <cstdio>
#include <string>

#include "Files/Code/Code_ExecString.h"
#include "Files/Code/Code_Function.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Error.h"
#include "Files/Support/Support_File.h"
#include "Files/Values/Variable_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Room_Main.h"
#include "Runner_Form.h"

namespace {
void TraceDebugMessage(const std::string& text) {
  std::string out = Platform_TerminalText(text);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void TraceError(const std::string& message, bool fatal) {
  std::printf("%s%s\n", fatal ? "FATAL: " : "ERROR: ", Platform_TerminalText(message).c_str());
  std::fflush(stdout);
}

// Debug messages belong to the debug window; without a trace nobody sees them.
void DropDebugMessage(const std::string&) {}

// Whatever way the run leaves, its temporary directory goes with it.
struct TTempDirGuard {
  TTempDirGuard() { TempDir_Create(); }
  ~TTempDirGuard() { TempDir_Remove(); }
  TTempDirGuard(const TTempDirGuard&) = delete;
  TTempDirGuard& operator=(const TTempDirGuard&) = delete;
};
}  // namespace

void Runner_SetTrace(bool on) {
  Code_SetDebugMessageSink(on ? TraceDebugMessage : DropDebugMessage);
  Error_SetEcho(on ? TraceError : nullptr);
}

int Runner_PlayWith(const TPlayOptions& options) {
  if (options.hasSeed) Random_FixSeed(static_cast<uint32_t>(options.seed));
  Runner_SetTrace(options.trace);
  Platform().SetFast(options.fast);
  TLoopOptions loop;
  loop.fast = options.fast;
  loop.maxSteps = options.steps;
  Run_SetLoopOptions(loop);
  Run_Run();
  Platform().SetFast(false);
  Runner_SetTrace(false);
  // A fatal error is the only unhappy ending; game_end, Escape and the step
  // limit all end normally.
  return ErrorState.stopping ? 1 : 0;
}

int Runner_PlayGuarded(const TPlayOptions& options) {
  try {
    return Runner_PlayWith(options);
  } catch (...) {
    // The fault may be memory running out: what the game held goes first, so
    // that the message and the tidy end have room.
    Room_Reset();
    Instance_ClearAll();
    Variables_Reset();
    Platform().SetFast(false);
    Runner_SetTrace(false);
    Platform_MessageBox(kUnexpectedErrorMessage);
    return 1;
  }
}

int Runner_Run(const std::string& path, const TPlayOptions& options, TReadyHook onReady) {
  TTempDirGuard tempDir;
  // The player's preference holds for the whole run, data files included.
  SecureMode_ReadAtStart();
  int status = Runner_Start(path);
  if (status == 0) {
    if (onReady) onReady(path);
    status = Runner_PlayGuarded(options);
  }
  Runner_EndRun();
  Platform_Stop();
  return status;
}

int Runner_Main(int argc, char** argv) {
  Process_SetCommandLine(argc, argv);
  // Before the platform may start threads of its own.
  Process_InstallStopSignals();
  Platform_Start(Platform_Choose(false));
  // A function table that does not match the list is a build mistake: no game runs.
  if (std::string problems = Functions_RegisterAll(); !problems.empty()) {
    Platform_MessageBox(problems);
    return 1;
  }
  Random_Randomize();
  const std::string path = Runner_GameFilePath();
  TCarriedGame carried;
  const bool noGame = path != "game.dat" && !Runner_FindCarriedGame(path, carried);
  int status = Runner_Run(path, TPlayOptions());
  // The loader's message alone does not tell a player what went wrong.
  if (status != 0 && noGame) {
    std::fprintf(stderr,
                 "tessaly: no game was found: there is no game.dat in the folder this program was started "
                 "from, and the program carries no game of its own. Play a game file with 'tessaly play "
                 "GAME', or make it a program of its own with 'tessaly pack GAME -o NAME'.\n");
    std::fflush(stderr);
  }
  return status;
}
