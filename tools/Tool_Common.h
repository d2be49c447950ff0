// Small helpers shared by the subcommands of the tool.
#pragma once

#include <string>

// Prints a loading step on the terminal while a game file is read.
void Tool_EchoProgress(int percent, const std::string& caption);
