// Playing a loaded and prepared game until it ends, and the whole run around it.
#pragma once

#include <cstdint>
#include <string>

// How a game is played; the runner itself always plays with the defaults.
struct TPlayOptions {
  bool headless = false;  // the backend the program chose at start (the play tool's --headless)
  bool fast = false;      // no sleeping between frames (headless: the clock is stepped)
  bool trace = false;     // debug messages and errors also on stdout
  long steps = -1;        // end after this many steps; -1 no limit
  bool hasSeed = false;   // a fixed random seed instead of the clock
  long seed = 0;
};

// With the trace on, every debug message and every reported error is
// printed on stdout; off, debug messages go nowhere (they are the debug
// window's) and errors only take their usual way.
void Runner_SetTrace(bool on);

// Returns the process exit status: 0 when the game ended normally.
int Runner_PlayWith(const TPlayOptions& options);
inline int Runner_Play() { return Runner_PlayWith(TPlayOptions()); }
// The same, but a fault escaping play shows the general message and
// returns a failing status instead of ending the process.
int Runner_PlayGuarded(const TPlayOptions& options);

// One whole run once the platform and the command line are set: makes the
// temporary directory, loads, prepares and plays the game, and always ends
// tidily (the run's files and the temporary directory removed). onReady, when
// given, is called between preparing and playing. Returns the exit status.
using TReadyHook = void (*)(const std::string& path);
int Runner_Run(const std::string& path, const TPlayOptions& options, TReadyHook onReady = nullptr);

// The runner program: plays the game it carries, or "game.dat".
int Runner_Main(int argc, char** argv);
