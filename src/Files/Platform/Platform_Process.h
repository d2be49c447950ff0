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

// Interrupt and terminate signals (Ctrl-C in a terminal) ask the game to end
// at the next frame, so the run ends tidily and removes its temporary files;
// a second signal ends the process at once.
void Process_InstallStopSignals();
// True once after such a signal arrived.
bool Process_TakeStopRequest();
