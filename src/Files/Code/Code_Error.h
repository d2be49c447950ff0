// The error reporter: shows, logs and records error messages, and turns a
// fatal one into the request that stops the game.
#pragma once

#include <string>

struct TErrorState {
  bool flag = false;          // set by the first compile or run error
  std::string message;        // the composed text of that error
  std::string last;           // error_last
  bool occurred = false;      // error_occurred
  bool firstLogWrite = true;  // the log is emptied by the first write of a run
  bool stopping = false;      // set by the first fatal error
  bool gameUnderWay = false;  // error boxes are kept away in exclusive mode then
};

extern TErrorState ErrorState;

void Error_Reset();
// Shows, logs and records a finished message; fatal errors stop the game.
void Error_Report(const std::string& message, bool fatal);

// Receives every reported message as well (the play tool's --trace).
using TErrorEcho = void (*)(const std::string& message, bool fatal);
void Error_SetEcho(TErrorEcho echo);
