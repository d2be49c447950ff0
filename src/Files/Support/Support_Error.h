// The error reporter: records error messages, logs them, hands each to whoever
// shows errors (the sink), and turns a fatal one into the stop of the game.
// What the game above this floor decides (its error settings, the heading that
// names the running event, how a game is stopped) comes in as hooks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Support_State.h"

// The answer of whoever shows an error.
enum class TErrorChoice { Abort, Ignore };

// How the game takes its errors, asked at every report.
struct TErrorRules {
  bool abortOnError = false;  // every error is fatal
  bool display = false;       // the sink shows it (and may turn it fatal)
  bool writeLog = false;      // it is appended to game_errors.log
};

// What the floors above decide. Unset hooks: no rules (nothing shown or
// logged), no heading, and a fatal error only stops further reports.
struct TErrorHooks {
  TErrorRules (*rules)() = nullptr;
  // The heading of the current event context in front of the message.
  std::string (*compose)(const std::string& message, bool fatal, const TEventContext& context) = nullptr;
  // Asks the game to stop after a fatal error.
  void (*stop)() = nullptr;
};
void Error_SetHooks(const TErrorHooks& hooks);

// Who shows errors: the error box in the runner; tests and the exec tool
// register their own. It answers Abort (the error becomes fatal) or Ignore.
using TErrorSink = TErrorChoice (*)(const std::string& message, bool fatal);
void Error_SetSink(TErrorSink sink);
TErrorSink Error_Sink();

void Error_Reset();
// Shows, logs and records a finished message; fatal errors stop the game.
void Error_Report(const std::string& message, bool fatal);
// Puts the heading of the current event context in front of the message
// and reports it.
void Error_ReportWithContext(const std::string& message, bool fatal);
// The heading alone, followed by the message: "ERROR in ... for object X:".
std::string Error_ComposeWithContext(const std::string& message, bool fatal, const TEventContext& context);

// The compile and run error flag: only the first error of a step is kept.
void Error_ClearFlag();
// Sets the flag and the message unless the flag is already set.
void Error_SetFlag(const std::string& message);

// Receives every reported message as well (the play tool's --trace).
using TErrorEcho = void (*)(const std::string& message, bool fatal);
void Error_SetEcho(TErrorEcho echo);
