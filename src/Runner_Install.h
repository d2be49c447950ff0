// Connects the floors when a program starts: each lower floor is handed the
// services of the higher ones it calls (the error box for the error reporter,
// the game's error rules), so that no floor includes one above it.
#pragma once

// Called once at the start of every program that plays or runs game code
// (the runner, the tool, the tests, the fuzz targets and the benchmarks).
void Runner_Install();
