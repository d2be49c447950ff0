// Error reporting.
#include "Code_Error.h"

#include <cstdio>

#include "../Platform/Platform_Window.h"
#include "../Run/Run_Global.h"
#include "../World/Option_Main.h"

TErrorState ErrorState;
static TErrorEcho g_errorEcho = nullptr;

void Error_Reset() { ErrorState = TErrorState(); }
void Error_SetEcho(TErrorEcho echo) { g_errorEcho = echo; }

static void AppendToLog(const std::string& message) {
  const char* mode = ErrorState.firstLogWrite ? "wb" : "ab";
  ErrorState.firstLogWrite = false;
  FILE* f = std::fopen("game_errors.log", mode);
  if (!f) return;
  std::fwrite(message.data(), 1, message.size(), f);
  std::fputs("\r\n\r\n\r\n", f);
  std::fclose(f);
}

void Error_Report(const std::string& message, bool fatal) {
  if (ErrorState.stopping) return;
  if (Options.abortOnError) fatal = true;
  if (g_errorEcho) g_errorEcho(message, fatal);
  if (Options.displayErrors && !(Options.exclusive && ErrorState.gameUnderWay)) {
    if (Platform_ErrorBox(message, fatal) == TErrorChoice::Abort) fatal = true;
  }
  if (Options.writeErrors) AppendToLog(message);
  ErrorState.last = message;
  ErrorState.occurred = true;
  if (fatal) {
    ErrorState.stopping = true;
    Game.request = kRequestErrorStop;
  }
}
