// The main loop: one step of the game world per frame at the room's speed,
// the frame presented, the pending request served between frames; the
// runner's own keys; the debug window's run, step, pause, stop and restart.
#pragma once

#include <cstdint>

// How the loop is driven: the runner plays with the defaults; the play tool
// and the tests can end after a number of steps and skip the waiting.
struct TLoopOptions {
  bool fast = false;      // never sleep between frames (a stepped clock still moves)
  int64_t maxSteps = -1;  // end the game after this many steps; -1 no limit
};
void Run_SetLoopOptions(const TLoopOptions& options);

// Called by the loop before every step (null: nothing). Tests use it to look
// at a run as it goes, or to disturb it.
using TStepHook = void (*)();
void Run_SetStepHook(TStepHook hook);

// Starts the game if none is in progress, then runs frames until the game
// ends (or is paused); ends the game when it is no longer running.
void Run_Run();
// One frame without timing (the debug window's Step).
void Run_SingleStep();
void Run_Pause();
void Run_Stop();
void Run_Restart();

// Processes the window's pending events: input reaches the game here (also
// from io_handle and the keyboard and mouse checks in the middle of a step).
void Run_ProcessMessages();
// keyboard_wait: forgets the last key, then processes events (sleeping 50
// milliseconds between looks) until a key goes down. False when none can
// come (a headless script that has run out) or a stop was asked for.
bool Run_WaitForKey();

// One step of the game world, every stage in order (exposed for tests).
void Run_Step();
// The runner's own keys, looked at through keyboard_lastkey.
void Run_HandleSpecialKeys();
// The game information window that F1 opens: one of the runner's own
// windows, handed in at start (null: F1 opens nothing).
using TInfoWindow = void (*)();
void Run_SetInfoWindow(TInfoWindow show);

// The frame budget in milliseconds for a room speed: round(1000 / speed),
// halves to even.
int32_t Run_FrameDelay(int32_t speed, int64_t elapsed);
