// Playing a prepared game until it ends.
#include "Runner_Play.h"

#include <cstdio>
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Execute.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Global.h"
#include "Files/Run/Run_Main.h"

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
}  // namespace

void Runner_SetTrace(bool on) {
  Code_SetDebugMessageSink(on ? TraceDebugMessage : DropDebugMessage);
  Error_SetEcho(on ? TraceError : nullptr);
}

int Runner_PlayWith(const TPlayOptions& options) {
  if (options.headless) Platform_SetHeadless(true);
  if (options.hasSeed) Random_FixSeed(static_cast<uint32_t>(options.seed));
  Runner_SetTrace(options.trace);
  TLoopOptions loop;
  loop.fast = options.fast;
  loop.maxSteps = options.steps;
  Run_SetLoopOptions(loop);
  Run_Run();
  Runner_SetTrace(false);
  // A fatal error is the only unhappy ending; game_end, Escape and the step
  // limit all end normally.
  return ErrorState.stopping ? 1 : 0;
}
