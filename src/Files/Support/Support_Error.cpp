// Error reporting.
#include "Support_Error.h"

#include <cstdio>

#include "../Platform/Platform_File.h"

namespace {
// Set once when the runner or a tool starts (true per process).
TErrorEcho g_errorEcho = nullptr;
TErrorSink g_sink = nullptr;
TErrorHooks g_hooks;

// The first write of a state truncates the log and later ones append. The flag clears even when
// the file cannot be opened. Each message is followed by three CRLF line breaks.
void AppendToLog(const std::string& message) {
  const char* mode = ErrorState.firstLogWrite ? "wb" : "ab";
  ErrorState.firstLogWrite = false;
  FILE* f = File_OpenStream("game_errors.log", mode);
  if (!f) return;
  std::fwrite(message.data(), 1, message.size(), f);
  std::fputs("\r\n\r\n\r\n", f);
  std::fclose(f);
}
}  // namespace

void Error_Reset() {
  ErrorState = TErrorState();
  EventContext = TEventContext();
}
void Error_SetEcho(TErrorEcho echo) { g_errorEcho = echo; }
void Error_SetHooks(const TErrorHooks& hooks) { g_hooks = hooks; }
void Error_SetSink(TErrorSink sink) { g_sink = sink; }
TErrorSink Error_Sink() { return g_sink; }

void Error_ClearFlag() {
  ErrorState.flag = false;
  ErrorState.message.clear();
}

void Error_SetFlag(const std::string& message) {
  // Only the first message is kept until Error_ClearFlag.
  if (ErrorState.flag) return;
  ErrorState.flag = true;
  ErrorState.message = message;
}

void Error_Report(const std::string& message, bool fatal) {
  // Once a fatal error has set stopping, every later report is dropped, the echo included.
  if (ErrorState.stopping) return;
  TErrorRules rules = g_hooks.rules ? g_hooks.rules() : TErrorRules();
  if (rules.abortOnError) fatal = true;
  if (g_errorEcho) g_errorEcho(message, fatal);
  // The sink sees the message before the log is written, and it can turn the message fatal by
  // answering Abort.
  if (rules.display && g_sink && g_sink(message, fatal) == TErrorChoice::Abort) fatal = true;
  if (rules.writeLog) AppendToLog(message);
  ErrorState.last = message;
  ErrorState.occurred = true;
  if (fatal) {
    // Set before the stop hook runs, so reports raised while stopping are dropped.
    ErrorState.stopping = true;
    if (g_hooks.stop) g_hooks.stop();
  }
}

std::string Error_ComposeWithContext(const std::string& message, bool fatal, const TEventContext& context) {
  // Without a compose hook the message goes out as it is.
  return g_hooks.compose ? g_hooks.compose(message, fatal, context) : message;
}

void Error_ReportWithContext(const std::string& message, bool fatal) {
  // Code run outside any event (the exec tool, start-up code) has no action
  // to name, so its messages go out as they are.
  if (!EventContext.inEvent) {
    Error_Report(message, fatal);
    return;
  }
  Error_Report(Error_ComposeWithContext(message, fatal, EventContext), fatal);
}
