// Error reporting.
#include "Code_Error.h"

#include <cstdio>

#include "../Run/Run_Global.h"
#include "../Windows/Forms_ErrorBox.h"
#include "../World/Event_Name.h"
#include "../World/Object_Main.h"
#include "../World/Option_Main.h"
#include "../World/TimeLine_Main.h"

// These globals are shared by the compiler, the executor and the reporter for the whole process.
TErrorState ErrorState;
TEventContext EventContext;
static TErrorEcho g_errorEcho = nullptr;

// Resetting also sets firstLogWrite to true again, so the next log write after a reset truncates
// the file. It also clears stopping, which lets reports through again.
void Error_Reset() {
  ErrorState = TErrorState();
  EventContext = TEventContext();
}
void Error_SetEcho(TErrorEcho echo) { g_errorEcho = echo; }

void Error_ClearFlag() {
  ErrorState.flag = false;
  ErrorState.message.clear();
}

// The first error wins: later calls leave the message alone until Error_ClearFlag runs.
void Error_SetFlag(const std::string& message) {
  if (ErrorState.flag) return;
  ErrorState.flag = true;
  ErrorState.message = message;
}

static void AppendToLog(const std::string& message) {
  // firstLogWrite is cleared even when fopen fails, so only the first attempt of a run may
  // truncate the log. Each message is followed by three CR LF pairs.
  const char* mode = ErrorState.firstLogWrite ? "wb" : "ab";
  ErrorState.firstLogWrite = false;
  FILE* f = std::fopen("game_errors.log", mode);
  if (!f) return;
  std::fwrite(message.data(), 1, message.size(), f);
  std::fputs("\r\n\r\n\r\n", f);
  std::fclose(f);
}

void Error_Report(const std::string& message, bool fatal) {
  // After a fatal error, every later report is dropped.
  if (ErrorState.stopping) return;
  if (Options.abortOnError) fatal = true;
  if (g_errorEcho) g_errorEcho(message, fatal);
  if (Options.displayErrors && !(Options.exclusive && ErrorState.gameUnderWay)) {
    // Choosing Abort in the box upgrades the error to fatal. The echo has already seen the earlier
    // value of fatal.
    if (ErrorBox_Show(message, fatal) == TErrorChoice::Abort) fatal = true;
  }
  if (Options.writeErrors) AppendToLog(message);
  ErrorState.last = message;
  ErrorState.occurred = true;
  if (fatal) {
    ErrorState.stopping = true;
    Game.request = kRequestErrorStop;
  }
}

std::string Error_ComposeWithContext(const std::string& message, bool fatal, const TEventContext& c) {
  const char* crlf = "\r\n";
  std::string s = fatal ? "FATAL ERROR in" : "ERROR in";
  s += crlf;
  // The action number is widened before adding 1 so that it prints 1-based: an actionNumber of 0
  // reads "action number 1".
  s += "action number " + std::to_string(int64_t(c.actionNumber) + 1) + crlf;
  if (c.eventType == kEventTypeTimeLine) {
    // For a time line, eventNumber is the time step and objectIndex indexes the time line, not an
    // object.
    s += "at time step " + std::to_string(c.eventNumber) + crlf;
    s += "of time line " + TimeLines.Name(c.objectIndex) + ":" + crlf;
  } else {
    s += "of " + Event_Name(c.eventType, c.eventNumber) + crlf;
    s += "for object " + Objects.Name(c.objectIndex) + ":" + crlf;
  }
  s += crlf;
  s += message;
  return s;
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
