// Fuzz target for loading saved games: the input is a whole saved-game file,
// loaded into a running game (a small game of the game tests, whose hand-made
// saves are the seeds). Whatever the file holds, the load either replaces the
// game or leaves it as it was, and the game then plays a step from there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_Function.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Game.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_Error.h"
#include "Files/Support/Support_Stream.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Room_Main.h"
#include "Runner_Form.h"
#include "Runner_Install.h"
#include "Runner_Reset.h"
#include "Tool_Project.h"

namespace {
// The game read from its project and installed; false with a message when
// the project cannot be read. Installing moves the tables, so every run reads
// it again.
bool InstallGame() {
  TGameData game;
  std::string error;
  std::vector<std::string> warnings;
  if (!Tool_ReadProject(TProjectSource{TESSALY_SAVE_GAME, nullptr}, game, error, warnings)) {
    std::fprintf(stderr, "Fuzz_Save: %s\n", error.c_str());
    return false;
  }
  Tool_InstallGame(game);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  static const bool initialised = [] {
    Platform_Start(TPlatformKind::Headless);
    Platform_SetMessageSink([](const std::string&) {});
    Functions_RegisterAll();
    return true;
  }();
  (void)initialised;
  // The game prepared and entered at its first room, as a fresh run has it.
  Runtime_Reset();
  if (!InstallGame()) std::abort();
  Options.displayErrors = false;
  Options.writeErrors = false;
  if (!Runner_PrepareGame()) std::abort();
  Game_Start();
  Error_Reset();
  CStream s(std::vector<uint8_t>(data, data + size));
  Game_LoadFrom(s, "fuzz.sav");
  // Game code of a loaded game may loop; it may not hang the fuzzer.
  Code_SetStepBudget(100000);
  Run_Step();
  Code_SetStepBudget(-1);
  return 0;
}
