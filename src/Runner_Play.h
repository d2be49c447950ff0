// Playing a loaded and prepared game until it ends.
#pragma once

#include <cstdint>

// How a game is played; the runner itself always plays with the defaults.
struct TPlayOptions {
  bool headless = false;
  bool fast = false;     // no sleeping between frames
  bool trace = false;    // debug messages and errors also on stdout
  long steps = -1;       // end after this many steps; -1 no limit
  bool hasSeed = false;  // a fixed random seed instead of the clock
  long seed = 0;
};

// With the trace on, every debug message and every reported error is
// printed on stdout; off, debug messages go nowhere (they are the debug
// window's) and errors only take their usual way.
void Runner_SetTrace(bool on);

// Returns the process exit status: 0 when the game ended normally.
int Runner_PlayWith(const TPlayOptions& options);
inline int Runner_Play() { return Runner_PlayWith(TPlayOptions()); }
