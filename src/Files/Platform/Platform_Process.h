// The running program: its command line, its own file and the stop signals.
#pragma once

#include <string>
#include <vector>

void Process_SetCommandLine(int argc, char** argv);
// Entry 0 is the program's own path; the game's parameters follow.
void Process_SetCommandLine(std::vector<std::string> args);
const std::vector<std::string>& Process_CommandLine();

// The running program's own file; empty when it cannot be told.
std::string Process_ExecutablePath();

// Interrupt, terminate and hang-up signals (Ctrl-C in a terminal, closing
// it, `kill`) are taken by a thread of their own. The first asks the game to
// end at the next frame, so the run ends tidily and removes its temporary
// files. When the game has not ended within kStopGraceMs (stuck inside one
// step) or a second signal comes, the paths registered below are removed and
// the process exits at once with 128 + the signal number.
// Call before any other thread is started, so that all of them leave these
// signals to that thread.
constexpr int kStopGraceMs = 2000;
void Process_InstallStopSignals();
// True once after such a signal arrived.
bool Process_TakeStopRequest();
// Paths (files or whole directories) that an abrupt end removes; a path is
// forgotten once the run removed it itself.
void Process_RemoveOnAbort(const std::string& path);
void Process_ForgetOnAbort(const std::string& path);
