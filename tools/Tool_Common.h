// Small helpers shared by the subcommands of the tool.
#pragma once

#include <cstdint>
#include <string>

// Prints a loading step on the terminal while a game file is read.
void Tool_EchoProgress(int percent, const std::string& caption);

// The seed in the header of a game file, or of the game that a program file
// carries. False when the file cannot be read that far.
bool Tool_ReadGameSeed(const std::string& path, int32_t& seed);
