// Compiling a project's code while it is built, so that a mistake in it shows
// at once rather than when the game is played.
#pragma once

#include <string>
#include <vector>

#include "Tool_Project.h"

// Compiles every piece with the runner's own compiler, function table and
// constants, against the game installed in the runner's tables
// (Tool_InstallGame), so that its scripts and resource names resolve as they
// do when it plays. One message per piece that does not compile, in the
// order of the pieces: "FILE:LINE:COLUMN: message" for code in a code file,
// "FILE: PATH:LINE:COLUMN: message" for code written in a JSON file (the line
// and column counted in the code text). Unknown functions are errors, as
// the compiler makes them; unknown variables are not.
std::vector<std::string> Tool_CheckCode(const std::vector<TCodePiece>& pieces);
