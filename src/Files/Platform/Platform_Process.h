// The command line of the running program, for the game to read.
#pragma once

#include <string>
#include <vector>

void Process_SetCommandLine(int argc, char** argv);
// Entry 0 is the program's own path; the game's parameters follow.
void Process_SetCommandLine(std::vector<std::string> args);
const std::vector<std::string>& Process_CommandLine();
